/*
 * Replaces the running process with scripts/test-desktop, which gets this program's own command
 * line as its arguments, unless DESKTOP_DIR shows that it is inside already. Call it early, since
 * execv discards everything done so far.
 */
#include "support/common/PrivateDesktop.h"

#include "support/common/Testing.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

namespace tavelin::test {

void enterPrivateDesktop(char** argv)
{
    if (qEnvironmentVariableIsSet("DESKTOP_DIR"))
        return;
    QByteArray script = repositoryPath("scripts/test-desktop").toLocal8Bit();
    std::vector<char*> arguments{script.data()};
    for (; *argv; ++argv)
        arguments.push_back(*argv);
    arguments.push_back(nullptr);
    // Returns only on failure, so the lines after it are the error path.
    execv(script.constData(), arguments.data());
    std::perror(script.constData());
    std::exit(EXIT_FAILURE);
}

} // namespace tavelin::test
