#include "base/Json.h"

#include "support/common/Testing.h"

namespace tavelin::test {
namespace {

enum class Size { small, large };
constexpr auto rawValues(Size)
{
    return std::array{"small", "large"};
}

struct Parcel {
    QUuid id;
    Size size = Size::small;
    quint16 count = 3;
    std::optional<Date> sentAt;

    bool operator==(const Parcel&) const = default;

    static constexpr auto jsonFields()
    {
        return json::Fields{json::field("id", &Parcel::id), json::defaulted("size", &Parcel::size),
                            json::defaulted("count", &Parcel::count), json::field("sentAt", &Parcel::sentAt)};
    }
};

QByteArray parcelWith(const QByteArray& members)
{
    return R"({"id":"ABCDEF00-0000-4000-8000-000000000001")" + members + "}";
}

TEST(Json, WritesFieldsInOrderAndLeavesAbsentOnesOut)
{
    const auto parcel = json::decode<Parcel>(parcelWith(R"(,"sentAt":null,"size":null,"other":1)"));
    EXPECT_EQ(json::encode(parcel.value()), parcelWith(R"(,"size":"small","count":3)"));

    const QByteArray full = parcelWith(R"(,"size":"large","count":9,"sentAt":100.25)");
    EXPECT_EQ(json::encode(json::decode<Parcel>(full).value()), full);
}

TEST(Json, FailsTheWholeRecordOnAnyWrongValue)
{
    for (const QByteArray& bytes :
         {parcelWith(R"(,"size":"Large")"), parcelWith(R"(,"count":1.5)"), parcelWith(R"(,"count":65536)"),
          parcelWith(R"(,"count":-1)"), parcelWith(R"(,"count":true)"), parcelWith(R"(,"sentAt":"today")"),
          parcelWith(R"(,"count":1e999)"), parcelWith(",\"x\":\"\xFF\""), parcelWith(","), QByteArray("{}"),
          QByteArray(R"({"id":"1"})"), QByteArray("[]"), QByteArray(),
          parcelWith(",\"x\":" + QByteArray(100'000, '[') + QByteArray(100'000, ']'))})
        EXPECT_FALSE(json::decode<Parcel>(bytes)) << bytes.left(80).toStdString();
}

TEST(Date, ReadsOnlyCompleteInternetTimes)
{
    EXPECT_EQ(parseIso8601("2001-01-01T08:00:01.5+08:00"), Date{1.5s});
    EXPECT_EQ(formatIso8601(Date{100s}), "2001-01-01T00:01:40Z");
    for (const char* text : {"2001-01-01", "2001-01-01T00:00:00", "2001-13-01T00:00:00Z"})
        EXPECT_EQ(parseIso8601(text), std::nullopt) << text;
}

} // namespace
} // namespace tavelin::test
