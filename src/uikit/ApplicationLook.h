// What Qt draws by itself, tooltips above all, in our colours and type.
#pragma once

namespace tavelin {

/// Call once, after the application object is made.
void applyApplicationLook();

} // namespace tavelin
