/*
 * Turns a page address into a bundled HTML file and publishes its text through the html property.
 * A load records the address at once and reads the file on a later turn of the main queue, then
 * tells the delegate. If another address is set before that turn, the earlier load ends without
 * telling the delegate.
 */
#include "ui/web_view.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include "base/main_queue.h"
#include "base/os.h"

namespace zanvio::ui {

namespace {

std::optional<std::string> readPage(const std::string& fileName) {
    std::ifstream file(OperatingSystem::resourcesDirectory() / "pages" / fileName);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Accepts "de" but not "DE" or "de-DE"; a language that fails here gets the untranslated page.
bool isLanguageCode(const std::string& language) {
    return (language.size() == 2 || language.size() == 3) &&
           std::all_of(language.begin(), language.end(), [](char letter) { return letter >= 'a' && letter <= 'z'; });
}

// For "…/terms/?a=1" the query goes, then the slash, leaving "terms"; with "de" it tries
// terms-de.html, then terms.html.
std::optional<std::string> bundledPage(const std::string& address, const std::string& language) {
    std::string name = address.substr(0, address.find_first_of("?#"));
    while (!name.empty() && name.back() == '/') {
        name.pop_back();
    }
    // Without a slash the search gives npos, and adding 1 wraps to 0, which keeps the whole name.
    name = name.substr(name.find_last_of('/') + 1);
    if (name.empty() || name.find("..") != std::string::npos) {
        return std::nullopt;
    }
    if (name.ends_with(".html")) {
        name.resize(name.size() - 5);
    }
    if (isLanguageCode(language)) {
        if (auto translated = readPage(name + "-" + language + ".html")) {
            return translated;
        }
    }
    return readPage(name + ".html");
}

}  // namespace

void WebView::load(const URLRequest& request) {
    url.set(request.url);
    // The view lives as long as its screen; the screen's outlets go with it, so the load checks
    // that the address it was asked for is still the one shown.
    MainQueue::shared().async([this, address = request.url, language = request.language,
                               alive = std::weak_ptr<bool>(alive_)] {
        // The alive check must come first, since reading url touches the view.
        if (alive.expired() || url.get() != address) {
            return;
        }
        if (auto page = bundledPage(address, language)) {
            html.set(*page);
            if (navigationDelegate) {
                navigationDelegate->didFinishNavigation(*this);
            }
        } else if (navigationDelegate) {
            // The html of the page shown before stays in place.
            navigationDelegate->didFailNavigation(*this, "The page " + address + " is not available.");
        }
    });
}

}  // namespace zanvio::ui
