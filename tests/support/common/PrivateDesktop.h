// Keeps programs that use real services away from the user's own desktop.
#pragma once

namespace tavelin::test {

/// Returns at once inside scripts/test-desktop; elsewhere it starts this program again inside one and never returns.
void enterPrivateDesktop(char** argv);

} // namespace tavelin::test
