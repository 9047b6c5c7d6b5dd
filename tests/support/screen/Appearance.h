// The parameter of a test that runs on a light and a dark page, at scale 1 and 2.
#pragma once

#include "support/screen/SamplePage.h"

#include <gtest/gtest.h>

namespace tavelin::test {

using Appearance = std::tuple<Theme, int>;

inline auto everyAppearance()
{
    return testing::Combine(testing::Values(Theme::light, Theme::dark), testing::Values(1, 2));
}

inline std::string nameOfAppearance(const testing::TestParamInfo<Appearance>& info)
{
    const auto [theme, scale] = info.param;
    return (theme == Theme::light ? "LightAtScale" : "DarkAtScale") + std::to_string(scale);
}

} // namespace tavelin::test
