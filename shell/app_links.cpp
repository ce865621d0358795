/*
 * Fills one process-wide set of support, legal and store addresses from the bundle's Info.plist on
 * first use and hands out that same constant object afterwards.
 */
#include "shell/app_links.h"

#include "base/os.h"
#include "base/property_list.h"

namespace zanvio {

const AppLinks& AppLinks::shared() {
    static const AppLinks links = [] {
        AppLinks read;
        const auto info = PropertyList::fromFile(OperatingSystem::resourcesDirectory() / "Info.plist");
        if (!info) {
            return read;
        }
        const PlistNode root = info->root();
        // A value that does not read as a string becomes empty text, just as every field stays
        // empty when the file cannot be read.
        const auto text = [&root](const char* key) { return root[key].string().value_or(""); };
        read.supportEmail = text("ZanvioSupportEmail");
        read.privacyPolicyURL = text("ZanvioPrivacyPolicyURL");
        read.termsOfUseURL = text("ZanvioTermsOfUseURL");
        read.appStoreURL = text("ZanvioAppStoreURL");
        read.prankletStoreIdentifier = text("PrankletStoreIdentifier");
        read.prankletStoreURL = text("PrankletStoreURL");
        return read;
    }();
    return links;
}

}  // namespace zanvio
