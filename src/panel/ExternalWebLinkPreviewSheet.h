// The sheet that shows a page of the web site, under a header that says what it is and where it comes from.
#pragma once

#include "panel/ExternalWebLink.h"
#include "uikit/View.h"

namespace tavelin {

class URLSession;

struct LinkPreviewActions {
    Callback<> onOpenInNewWindow;
    Callback<> onCopyLink;
    Callback<> onClose;
};

View ExternalWebLinkPreviewSheet(const ExternalWebLink& link, URLSession& session, const LinkPreviewActions& actions);

} // namespace tavelin
