#pragma once

#include <memory>
#include <string>

#include "ui/outlets.h"

namespace zanvio::ui {

class WebView;

struct URLRequest {
    std::string url;
    double timeoutInterval = 60.0;
    // The language the page is wanted in ("de"); its bundled translation is shown when there is one.
    std::string language{};
};

class WebViewNavigationDelegate {
public:
    virtual ~WebViewNavigationDelegate() = default;
    virtual void didFinishNavigation(WebView& webView) = 0;
    virtual void didFailNavigation(WebView& webView, const std::string& error) = 0;
};

// Shows pages that come with the application, drawn as rich text. A page is found by the last
// path component of its address in the bundle's "pages" folder ("…/privacy-policy" shows
// pages/privacy-policy.html, or pages/privacy-policy-de.html when asked for German), so the
// addresses stay the published ones; nothing is fetched.
class WebView : public View {
public:
    WebView() : View("WebView") {
        expose("html", html);
        expose("url", url);
    }

    WebViewNavigationDelegate* navigationDelegate = nullptr;
    Property<std::string> html;
    Property<std::string> url;

    // Loads on the next turn of the main queue and tells the delegate how it went.
    void load(const URLRequest& request);

private:
    // Gone with the view, so a load that finishes later touches nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zanvio::ui
