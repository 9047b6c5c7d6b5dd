# The one table of symbols: each name that the code uses, and the icon of the bootstrap-icons package that draws it.
# The icons are compiled in from the installed package.

set(symbols
    apple.logo                          apple
    arrow.clockwise                     arrow-clockwise
    arrow.down.circle                   arrow-down-circle
    arrow.left.arrow.right              arrow-left-right
    arrow.triangle.2.circlepath         arrow-repeat
    arrow.up.left.and.arrow.down.right  arrows-angle-expand
    arrow.up.right.square               box-arrow-up-right
    bolt                                lightning-charge
    book                                book
    bubble.left.and.text.bubble.right   chat-left-text
    checkmark                           check-lg
    chevron.down                        chevron-down
    chevron.up                          chevron-up
    clock                               clock
    clock.arrow.circlepath              clock-history
    doc.on.doc                          files
    doc.text                            file-earmark-text
    doc.text.magnifyingglass            file-earmark-ruled
    envelope                            envelope
    exclamationmark.triangle            exclamation-triangle
    flame.fill                          fire
    g.circle.fill                       google
    globe                               translate
    house                               house-door
    info.circle                         info-circle
    keyboard                            keyboard
    lightbulb                           lightbulb
    link                                link-45deg
    lock                                lock
    macwindow                           window
    magnifyingglass                     search
    mic                                 mic
    mic.fill                            mic-fill
    mic.slash                           mic-mute
    pencil.line                         pencil
    person.badge.plus                   person-plus
    person.crop.circle                  person
    person.crop.circle.fill             person-circle
    power                               power
    slider.horizontal.3                 sliders
    sparkle                             stars
    sparkles                            stars
    speaker.wave.2                      volume-up
    square.stack.3d.up                  layers
    stop.fill                           stop-fill
    stopwatch                           stopwatch
    text.book.closed                    journal-text
    trash                               trash3
    wand.and.stars                      magic
    wifi.slash                          wifi-off
    xmark                               x-lg
    xmark.circle.fill                   x-circle-fill)

find_path(BOOTSTRAP_ICONS mic-fill.svg PATHS /usr/share /usr/local/share PATH_SUFFIXES bootstrap-icons/svg REQUIRED)

set(rows "")
while(symbols)
    list(POP_FRONT symbols name icon)
    file(READ ${BOOTSTRAP_ICONS}/${icon}.svg drawing)
    string(APPEND rows "{\"${name}\", R\"svg(${drawing})svg\"},\n")
endwhile()
file(CONFIGURE OUTPUT generated/SymbolDrawings.inc CONTENT "${rows}" @ONLY)
target_include_directories(uikit PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
