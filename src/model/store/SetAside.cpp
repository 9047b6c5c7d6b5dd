#include "model/store/SetAside.h"

#include "base/Log.h"

namespace tavelin {
namespace {

constexpr Logger log{"OrvelLocalStore"};

QString asideKey(const QString& key, int number)
{
    return format("{}.unreadable-{}", key, number);
}

int countAside(const UserDefaults& defaults, const QString& key)
{
    int count = 0;
    while (defaults.contains(asideKey(key, count + 1)))
        ++count;
    return count;
}

} // namespace

bool setAside(UserDefaults& defaults, const QString& key)
{
    const QString aside = asideKey(key, countAside(defaults, key) + 1);
    if (!defaults.rename(key, aside))
        return false;
    log("{} could not be read and was set aside as {}", key, aside);
    return true;
}

bool removeSetAside(UserDefaults& defaults, const QString& key)
{
    // Last first, so that a failure leaves no gap in the numbers to hide the rest behind.
    for (int number = countAside(defaults, key); number > 0; --number) {
        if (!defaults.remove(asideKey(key, number)))
            return false;
    }
    return true;
}

} // namespace tavelin
