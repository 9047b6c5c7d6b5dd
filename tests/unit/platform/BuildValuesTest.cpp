/*
 * Loads build values for an executable inside a bundle and checks which source wins: the
 * environment, then the bundle's Info.json, then the built-in defaults.
 */
#include "platform/BuildValues.h"

#include "base/Files.h"
#include "support/common/Testing.h"

#include <QTemporaryDir>

namespace tavelin::test {

TEST(BuildValues, TheEnvironmentOverridesTheBundleWhichReplacesTheDefaults)
{
    const QTemporaryDir folder;
    const QString bundle = folder.filePath("Tavelin.app");
    ASSERT_TRUE(writePrivateFile(bundle + "/Contents/Info.json", R"({"CFBundleVersion": "7", "CFBundleName": 3,
        "ORVEL_BACKEND_URL": "https://file.example.com/", "ORVEL_API_URL": "https://file.example.com",
        "ORVEL_WEB_URL": "http://plain.example.com"})"));
    // Variables set in the developer's own shell would override the file and spoil the result.
    qunsetenv("ORVEL_BACKEND_URL");
    qunsetenv("ORVEL_WEB_URL");
    qputenv("ORVEL_API_URL", "http://127.0.0.1:9");
    const BuildValues values = BuildValues::load(bundle + "/Contents/bin/tavelin");
    qunsetenv("ORVEL_API_URL");

    EXPECT_EQ(values.bundlePath, bundle);
    EXPECT_EQ(values.info("CFBundleVersion"), QString("7"));
    EXPECT_EQ(values.info("CFBundleName"), std::nullopt) << "not a string";
    EXPECT_EQ(values.info("TavelinBuildChannel"), std::nullopt) << "not in the file";
    // The trailing slash of the file's value is dropped.
    EXPECT_EQ(values.backendURL, "https://file.example.com");
    EXPECT_EQ(values.apiURL, "http://127.0.0.1:9");
    // The plain http address in the file is not adopted, so the default stays, although plain http
    // to the local machine was accepted above.
    EXPECT_EQ(values.webURL, BuildValues().webURL);
}

} // namespace tavelin::test
