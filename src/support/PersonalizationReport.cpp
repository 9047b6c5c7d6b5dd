/*
 * Turns the saved tone profiles into a preview and a copyable report that tell of applications and
 * modes but not of the instructions themselves. `Coverage` filters, sorts and counts the profiles,
 * `findings` chooses between paused, empty and learning, and `makePersonalizationReportPreview`
 * adds the fixed texts. The report is formatted last, because it reads the status, the date and
 * the rows from the preview.
 */
#include "support/PersonalizationReport.h"

#include "base/Format.h"
#include "base/Text.h"
#include "base/Uuid.h"
#include "model/L10n.h"

#include <QCollator>
#include <QStringList>

#include <algorithm>
#include <ranges>
#include <set>

namespace tavelin {
namespace {

// Limits the rows only; the counts still cover every profile that has an instruction.
constexpr int maximumRows = 5;

constexpr auto reportTemplate = R"(Tavelin 个性化报告

[状态]
整体个性化：{}
当前状态：{}
覆盖 App：{}
抽象模式：{}
生成时间：{}

[场景]
{}

[隐私]
只保留语气、正式程度、格式偏好等抽象模式;不会保存正文、录音或私人内容。
报告不包含听写正文、处理结果、录音路径或 App 语气原文。)";

/// As a file browser orders names: numbers by value, and case ignored.
bool nameOrder(const QString& a, const QString& b)
{
    // The collator of the "C" locale compares code points and heeds neither setting.
    const QLocale locale;
    QCollator collator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
    // Puts "App 2" before "App 10", which a comparison by characters would reverse.
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator(a, b);
}

bool personalizationProfileOrder(const AppToneProfile& a, const AppToneProfile& b)
{
    // The latest change comes first and the name decides only between equal times. Profiles that
    // tie on both keep their given order, thanks to the stable sort.
    if (a.updatedAt != b.updatedAt)
        return a.updatedAt > b.updatedAt;
    return nameOrder(a.appName, b.appName);
}

/// The profiles that have an instruction, newest first, and what they cover.
struct Coverage {
    explicit Coverage(std::vector<AppToneProfile> all)
        : profiles(std::move(all))
    {
        // Must come before the counting, or a profile without an instruction would add its
        // application and mode to the coverage.
        std::erase_if(profiles, [](const AppToneProfile& profile) { return text::isBlank(profile.instruction); });
        std::ranges::stable_sort(profiles, personalizationProfileOrder);
        for (const AppToneProfile& profile : profiles) {
            const QString identifier = profile.bundleIdentifier.value_or(QString());
            // An application counts once however many profiles it has, and its name stands in for
            // a missing or empty identifier. Two profiles with the same identifier and a third
            // with none make two applications.
            applications.insert(identifier.isEmpty() ? profile.appName : identifier);
            modes.insert(profile.rewriteMode);
        }
    }

    std::vector<AppToneProfile> profiles;
    std::set<QString> applications;
    std::set<RewriteMode> modes;
};

/// The preview's detail, status and rows.
PersonalizationReportPreview findings(const Coverage& coverage, bool enabled)
{
    // Tested before emptiness, so a paused user without profiles is told of the pause and not of a
    // lack of data.
    if (!enabled) {
        return {.detail = "个性化已暂停，报告仍可查看已保存偏好的覆盖状态。",
                .statusText = "已暂停",
                .statusTone = ChipTone::neutral,
                .rows = {{"paused", "全部类别", "已暂停使用本地风格偏好", ChipTone::neutral}}};
    }
    if (coverage.profiles.empty()) {
        return {.detail = "当前数据不足，报告会提示如何开始形成本地风格偏好。",
                .statusText = "数据不足",
                .statusTone = ChipTone::busy,
                .rows = {{"empty", "全部类别", "数据不足，保存当前 App 语气后开始学习", ChipTone::busy}}};
    }
    std::vector<PersonalizationReportRow> rows;
    for (const AppToneProfile& profile : coverage.profiles | std::views::take(maximumRows)) {
        rows.push_back({uuidText(profile.id), format("{} · {}", profile.appName, titleOf(profile.rewriteMode)),
                        "已学习抽象风格偏好", ChipTone::info});
    }
    return {.detail = format("已汇总 {} 个有效偏好和 {} 种整理模式。", coverage.profiles.size(), coverage.modes.size()),
            .statusText = "学习中",
            .statusTone = ChipTone::info,
            .rows = std::move(rows)};
}

} // namespace

PersonalizationReportPreview makePersonalizationReportPreview(const std::vector<AppToneProfile>& profiles,
                                                              bool personalizationEnabled, Date now)
{
    // Built whether or not personalization is on, so a paused report still shows what the saved
    // profiles cover.
    const Coverage coverage(profiles);
    PersonalizationReportPreview preview = findings(coverage, personalizationEnabled);
    preview.title = "本地个性化报告";
    preview.generatedAt = mobileAppInterestDateFormatter(now);
    preview.overviewItems = makePersonalizationOverviewItems(profiles, personalizationEnabled);
    preview.privacyTitle = "隐私";
    preview.privacyMessage = "报告只展示抽象状态和覆盖范围；复制给支持时也不会包含正文、录音路径或具体风格原文。";

    QStringList scenes;
    // Taken from the preview's rows, so the report lists the same scenes as the preview, or the
    // single notice when paused or empty.
    for (const PersonalizationReportRow& row : preview.rows)
        scenes.append(format("{}：{}", row.category, row.summary));
    preview.report =
        format(reportTemplate, preview.statusText, personalizationEnabled ? "已启用" : "已暂停",
               coverage.applications.size(), coverage.modes.size(), preview.generatedAt, scenes.join(u'\n'));
    return preview;
}

} // namespace tavelin
