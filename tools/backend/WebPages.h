// Plain pages in place of the web site's.
#pragma once

#include "tools/backend/Exchange.h"

namespace tavelin::server {

/// 404 for a path that the site does not have.
Response webPage(const QString& path);

/// A page of its own, for what a browser is sent to.
Response htmlPage(const QString& title, const QString& text, int status = 200);

} // namespace tavelin::server
