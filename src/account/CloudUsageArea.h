// How much of the cloud quota is used: speech, and AI cleanup where the account has that. It only shows what the
// service has fetched.
#pragma once

#include "uikit/View.h"

namespace tavelin {

class QuotaService;

enum class CloudUsageStyle { cards, rows };
View CloudUsageArea(const QuotaService& quota, CloudUsageStyle style);

/// `automatic` is ink, and turns red when little is left.
enum class UsageBarTone { automatic, ink, warn, accent };
/// A little of the fill always shows, even when nothing is used.
View UsageBar(double ratio, UsageBarTone tone);

} // namespace tavelin
