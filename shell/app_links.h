#pragma once

#include <string>

namespace zanvio {

// Where the support screens send the user: the support address, the legal pages and the store
// pages. Read once from the bundle's Info.plist, so a build can point them elsewhere.
struct AppLinks {
    std::string supportEmail;
    std::string privacyPolicyURL;
    std::string termsOfUseURL;
    std::string appStoreURL;
    std::string prankletStoreIdentifier;
    std::string prankletStoreURL;

    static const AppLinks& shared();
};

}  // namespace zanvio
