// Where dictated text is going: the frontmost application and its focused element.
#pragma once

#include "base/JsonFields.h"

#include <QString>

#include <optional>

namespace tavelin {

// Only a default-built snapshot gets this name; init() takes the name it is given, even a blank
// one.
inline constexpr auto unknownAppName = "Unknown App";

// Filling the fields directly bypasses the title clean-up that init() does.
struct ActiveAppSnapshot {
    QString name = unknownAppName;
    // The password manager check ignores its case. On Linux it is a desktop file id or a window
    // class.
    std::optional<QString> bundleIdentifier;
    std::optional<QString> windowTitle;

    /// Trims the window title, and drops a blank one.
    static ActiveAppSnapshot init(QString name, std::optional<QString> bundleIdentifier,
                                  const std::optional<QString>& windowTitle);

    // Compares every field, so a new window title alone makes two snapshots unequal.
    bool operator==(const ActiveAppSnapshot&) const = default;

    static constexpr auto jsonFields()
    {
        using T = ActiveAppSnapshot;
        // A new member must also be listed here to take part in the JSON form.
        return json::Fields{
            json::field("name", &T::name),
            json::field("bundleIdentifier", &T::bundleIdentifier),
            json::field("windowTitle", &T::windowTitle),
        };
    }
};

// Everything is optional, which keeps "not known" apart from an empty text or a false flag.
struct FocusedTextContext {
    std::optional<QString> text;
    std::optional<QString> selectedText;
    // May therefore be larger than the length of the text field.
    std::optional<qint64> characterCount; ///< Of the whole text, before it was shortened.
    std::optional<QString> html;
    std::optional<qint64> htmlCharacterCount;
    std::optional<QString> elementRole;
    std::optional<QString> elementTitle;
    // Has three states: without a value, it is unknown whether the element can be edited.
    std::optional<bool> elementEditable;
    std::optional<QString> documentTitle;
    std::optional<QString> documentDomain;
    // The privacy gate checks this as well as the domain, and either one can block the capture.
    std::optional<QString> documentURL;

    bool operator==(const FocusedTextContext&) const = default;

    static constexpr auto jsonFields()
    {
        using T = FocusedTextContext;
        return json::Fields{
            json::field("text", &T::text),
            json::field("selectedText", &T::selectedText),
            json::field("characterCount", &T::characterCount),
            json::field("html", &T::html),
            json::field("htmlCharacterCount", &T::htmlCharacterCount),
            json::field("elementRole", &T::elementRole),
            json::field("elementTitle", &T::elementTitle),
            json::field("elementEditable", &T::elementEditable),
            json::field("documentTitle", &T::documentTitle),
            json::field("documentDomain", &T::documentDomain),
            json::field("documentURL", &T::documentURL),
        };
    }
};

} // namespace tavelin
