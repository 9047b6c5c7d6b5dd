/*
 * Turns the multipart body of a speech request into PCM samples and a map of its other fields.
 * formParts splits the body, decodeAudio picks a decoder by the content type that the part
 * declares, and a decoder gives nothing when the bytes do not fit. Each failure comes back as a
 * finished HTTP answer, which the caller can send as it is.
 */
#include "tools/backend/AudioUpload.h"

#include "base/Regex.h"

#include <opus.h>

namespace tavelin::server {
namespace {

// At 16,000 samples a second, 900 seconds are 14,400,000 samples.
constexpr std::size_t mostSamples = std::size_t{AudioUpload::longestSeconds} * sampleRate;

struct FormPart {
    QString name;
    QString contentType;
    QByteArray content;
};

// Gives nothing when the boundary is missing, a part has no blank line after its headers, or the
// closing delimiter never comes. A form that was cut off is thus refused whole.
std::optional<std::vector<FormPart>> formParts(const Request& request)
{
    static const Regex boundaryParameter(R"re(\Amultipart/form-data; *boundary="?([^";]+))re");
    // The character before "name" keeps filename="..." from being taken for the name.
    static const Regex nameParameter(R"re([; ]name="([^"]*)")re");
    // Stops at a semicolon, so "audio/ogg; codecs=opus" gives "audio/ogg", which decodeAudio
    // compares as a whole.
    static const Regex typeHeader(R"(\ncontent-type: *([^\r;]+))", Regex::Case::insensitive);

    const auto boundary = boundaryParameter.firstMatch(QString::fromLatin1(request.header("content-type")));
    if (!boundary)
        return std::nullopt;
    // The line break belongs to the delimiter; otherwise each content would end with two bytes too
    // many.
    const QByteArray delimiter = "\r\n--" + boundary->groups[1].toLatin1();
    // The first delimiter may open the body with no line break before it, so one is put there for
    // the search to find.
    const QByteArray body = "\r\n" + request.body;

    std::vector<FormPart> parts;
    for (qsizetype start = body.indexOf(delimiter); start >= 0;) {
        start += delimiter.size();
        if (body.mid(start, 2) == "--")
            return parts;
        const qsizetype end = body.indexOf(delimiter, start);
        const qsizetype headEnd = body.indexOf("\r\n\r\n", start);
        // A blank line beyond the next delimiter belongs to a later part, so this one has no end
        // to its headers.
        if (end < 0 || headEnd < 0 || headEnd + 4 > end)
            break;
        const QString head = QString::fromLatin1(body.sliced(start, headEnd - start));
        const auto name = nameParameter.firstMatch(head);
        const auto type = typeHeader.firstMatch(head);
        parts.push_back({name ? name->groups[1] : QString(), type ? type->groups[1] : QString(),
                         body.sliced(headEnd + 4, end - headEnd - 4)});
        // One delimiter both ends a part and opens the next, so it is not skipped here but at the
        // top of the loop.
        start = end;
    }
    return std::nullopt;
}

// Walks the chunks until the data, passing over those it does not know. The format chunk has to
// come first, and a chunk that claims more bytes than are left ends the search with nothing.
std::optional<Pcm> decodeWav(QByteArrayView file)
{
    // Uncompressed, one channel, 16,000 Hz, 32,000 bytes a second, 2 bytes a frame, 16 bits.
    constexpr QByteArrayView expectedFormat("\1\0\1\0\x80\x3E\0\0\0\x7D\0\0\2\0\x10\0", 16);
    if (file.size() < 12 || !file.startsWith("RIFF") || !file.sliced(8).startsWith("WAVE"))
        return std::nullopt;
    bool formatFits = false;
    for (QByteArrayView rest = file.sliced(12); rest.size() >= 8;) {
        const qsizetype length = qFromLittleEndian<quint32>(rest.data() + 4);
        if (length > rest.size() - 8)
            break;
        const QByteArrayView content = rest.sliced(8, length);
        // Compares the first 16 bytes, so a longer format chunk passes if it starts with them.
        if (rest.startsWith("fmt "))
            formatFits = content.startsWith(expectedFormat);
        else if (rest.startsWith("data") && formatFits)
            return pcmFromLittleEndian(content);
        // Chunks are padded to an even length: one of 5 bytes moves on by 8 + 5 + 1 = 14. The
        // minimum covers a last chunk without its padding byte.
        rest = rest.sliced(std::min(rest.size(), 8 + length + length % 2));
    }
    return std::nullopt;
}

/// Hands each packet to `visit` as its page is read, until `visit` asks to stop: a file of a few MiB can hold
/// millions of tiny packets, and all of them at once would take a hundred times its size. False when it is malformed.
bool forEachOggPacket(QByteArrayView file, const std::function<bool(const QByteArray&)>& visit)
{
    constexpr qsizetype pageHeaderSize = 27;
    constexpr quint8 continuedSegment = 255;
    // Lives outside the page loop, because a packet can go on in the next page.
    QByteArray packet;
    while (!file.isEmpty()) {
        if (file.size() < pageHeaderSize || !file.startsWith("OggS"))
            return false;
        const qsizetype segmentCount = static_cast<quint8>(file[pageHeaderSize - 1]);
        if (file.size() < pageHeaderSize + segmentCount)
            return false;
        const QByteArrayView lengths = file.sliced(pageHeaderSize, segmentCount);
        file = file.sliced(pageHeaderSize + segmentCount);
        for (const char lengthByte : lengths) {
            const auto length = static_cast<quint8>(lengthByte);
            if (file.size() < length)
                return false;
            packet.append(file.first(length));
            file = file.sliced(length);
            // A segment below 255 bytes ends its packet: 600 bytes come as 255, 255 and 90, and
            // exactly 255 as 255 and 0. Stopping early counts as well formed, so the visitor has
            // to remember why it stopped.
            if (length != continuedSegment && !packet.isEmpty() && !visit(std::exchange(packet, {})))
                return true;
        }
    }
    return true;
}

/// Stops soon after the longest recording, because a small file can hold hours.
std::optional<Pcm> decodeOggOpus(QByteArrayView file)
{
    // An Ogg Opus stream opens with an identification packet and a comment packet, neither of
    // which holds audio.
    constexpr qsizetype headerPackets = 2;
    // 120 ms is the most that one Opus packet can hold: 1920 samples at 16,000 Hz.
    constexpr int longestPacketSamples = sampleRate * 120 / 1000;
    // The decoder carries state from packet to packet, so one serves the whole file, in order.
    const std::unique_ptr<OpusDecoder, decltype(&opus_decoder_destroy)> decoder(
        opus_decoder_create(sampleRate, 1, nullptr), &opus_decoder_destroy);
    Pcm samples;
    std::array<qint16, longestPacketSamples> decoded{};
    qsizetype index = 0;
    bool isDecodable = true;
    const bool isWellFormed = forEachOggPacket(file, [&](const QByteArray& packet) {
        if (index++ < headerPackets) {
            // The index was already raised, so it is 1 for the first packet, the one that must
            // start with the signature.
            isDecodable = index > 1 || packet.startsWith("OpusHead");
            return isDecodable;
        }
        const int count = opus_decode(decoder.get(), reinterpret_cast<const unsigned char*>(packet.constData()),
                                      static_cast<opus_int32>(packet.size()), decoded.data(), longestPacketSamples, 0);
        isDecodable = count >= 0;
        if (isDecodable)
            samples.insert(samples.end(), decoded.begin(), decoded.begin() + count);
        // Goes on until the limit is exceeded, not just reached, so that decodeAudio sees a
        // recording that is too long instead of one cut to fit.
        return isDecodable && samples.size() <= mostSamples;
    });
    if (!isWellFormed || !isDecodable || index < headerPackets)
        return std::nullopt;
    return samples;
}

Checked<Pcm> decodeAudio(const FormPart& part, bool acceptsOgg)
{
    std::optional<Pcm> samples;
    if (part.contentType == "audio/wav")
        samples = decodeWav(part.content);
    else if (part.contentType == "audio/ogg" && acceptsOgg)
        samples = decodeOggOpus(part.content);
    if (!samples)
        return std::unexpected(refusal(415, "unsupported_audio_format", part.contentType, "mime"));
    // For Ogg Opus, the seconds reported are those decoded before the stop, just over the limit,
    // however long the file is.
    if (samples->size() > mostSamples) {
        return std::unexpected(jsonResponse({{"error", "audio_too_long"},
                                             {"max_seconds", AudioUpload::longestSeconds},
                                             {"got_seconds", secondsOf(*samples)}},
                                            413));
    }
    return std::move(*samples);
}

} // namespace

Checked<AudioUpload> AudioUpload::read(const Request& request, bool acceptsOgg)
{
    const auto parts = formParts(request);
    if (!parts)
        return std::unexpected(badRequest("The body is not a multipart form."));
    const auto audio = std::ranges::find(*parts, QString("audio"), &FormPart::name);
    if (audio == parts->end() || audio->content.isEmpty())
        return std::unexpected(refusal(400, "audio_required", "The form has no audio."));
    Checked<Pcm> samples = decodeAudio(*audio, acceptsOgg);
    if (!samples)
        return std::unexpected(samples.error());

    AudioUpload upload{.samples = std::move(*samples)};
    for (const FormPart& part : *parts) {
        // Compares addresses and not names, so a second part called "audio" is kept as a field. Of
        // several fields with one name, the last one stays.
        if (&part != &*audio)
            upload.fields[part.name] = QString::fromUtf8(part.content);
    }
    return upload;
}

} // namespace tavelin::server
