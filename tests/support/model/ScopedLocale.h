// Switches the interface language for the length of a test.
#pragma once

#include "model/L10n.h"

namespace tavelin::test {

class ScopedLocale {
public:
    explicit ScopedLocale(L10n::AppLocale locale) { L10n::setCurrentLocale(locale); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    ~ScopedLocale() { L10n::setCurrentLocale(m_previous); }

private:
    L10n::AppLocale m_previous = L10n::current();
};

} // namespace tavelin::test
