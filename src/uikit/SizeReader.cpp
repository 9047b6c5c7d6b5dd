/*
 * Publishes the size that layout gives an invisible rectangle to the view laid over it, and
 * provides a gap of variable height.
 */
#include "uikit/SizeReader.h"

#include "uikit/Node.h"
#include "uikit/Shapes.h"

namespace tavelin {
namespace {

class GapNode final : public Node {
public:
    explicit GapNode(const Prop<double>& height)
    {
        height.bind(this, [this](double value) {
            m_height = value;
            // The height is part of the layout, so repainting alone would not move the neighbours.
            invalidate();
        });
    }

private:
    Arrangement arrange(QSizeF) override { return {{{0, m_height}}}; }

    double m_height = 0;
};

} // namespace

View SizeReader(const std::function<View(Prop<QSizeF>)>& build)
{
    const ViewState<QSizeF> size;
    // `build` runs once and gets a live property, to be read inside bindings if later sizes
    // matter.
    return Rectangle(QBrush()).onSize([size](QSizeF room) { size.set(room); }).overlay(build(size), Align::topLeading);
}

View Gap(const Prop<double>& height)
{
    return View(std::make_shared<GapNode>(height));
}

} // namespace tavelin
