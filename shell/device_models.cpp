/*
 * Turns a hardware identifier into a readable model name through one fixed table.
 * modelNameForIdentifier first separates the two simulator identifiers from the rest, then both
 * paths end in mapped(), which falls back to the text it was given. No input counts as an error,
 * so a model the table does not list still shows up under its raw identifier.
 */
#include "shell/device_models.h"

#include <string_view>
#include <unordered_map>

namespace zanvio {

namespace {

// Built on the first call and constant afterwards, so lookups need no lock. Keys and names are
// views of string literals, which live as long as the program; an entry made from a temporary
// string would leave a dangling view.
const std::unordered_map<std::string_view, std::string_view>& modelNames() {
    // Several identifiers may share a name, as "iPhone9,1" and "iPhone9,3" both give "iPhone 7",
    // so the table cannot be read backwards. The numbers do not follow the names either:
    // "iPhone7,2" is "iPhone 6". List each identifier once, since the map keeps a single entry per
    // key and reports no duplicate.
    static const std::unordered_map<std::string_view, std::string_view> names{
        {"iPod5,1", "iPod touch (5th generation)"}, {"iPod7,1", "iPod touch (6th generation)"},
        {"iPod9,1", "iPod touch (7th generation)"},
        {"iPhone3,1", "iPhone 4"}, {"iPhone3,2", "iPhone 4"}, {"iPhone3,3", "iPhone 4"},
        {"iPhone4,1", "iPhone 4s"}, {"iPhone5,1", "iPhone 5"}, {"iPhone5,2", "iPhone 5"},
        {"iPhone5,3", "iPhone 5c"}, {"iPhone5,4", "iPhone 5c"}, {"iPhone6,1", "iPhone 5s"},
        {"iPhone6,2", "iPhone 5s"}, {"iPhone7,2", "iPhone 6"}, {"iPhone7,1", "iPhone 6 Plus"},
        {"iPhone8,1", "iPhone 6s"}, {"iPhone8,2", "iPhone 6s Plus"}, {"iPhone8,4", "iPhone SE"},
        {"iPhone9,1", "iPhone 7"}, {"iPhone9,3", "iPhone 7"}, {"iPhone9,2", "iPhone 7 Plus"},
        {"iPhone9,4", "iPhone 7 Plus"}, {"iPhone10,1", "iPhone 8"}, {"iPhone10,4", "iPhone 8"},
        {"iPhone10,2", "iPhone 8 Plus"}, {"iPhone10,5", "iPhone 8 Plus"}, {"iPhone10,3", "iPhone X"},
        {"iPhone10,6", "iPhone X"}, {"iPhone11,2", "iPhone XS"}, {"iPhone11,4", "iPhone XS Max"},
        {"iPhone11,6", "iPhone XS Max"}, {"iPhone11,8", "iPhone XR"}, {"iPhone12,1", "iPhone 11"},
        {"iPhone12,3", "iPhone 11 Pro"}, {"iPhone12,5", "iPhone 11 Pro Max"},
        {"iPhone12,8", "iPhone SE (2nd generation)"}, {"iPhone13,1", "iPhone 12 mini"},
        {"iPhone13,2", "iPhone 12"}, {"iPhone13,3", "iPhone 12 Pro"}, {"iPhone13,4", "iPhone 12 Pro Max"},
        {"iPad2,1", "iPad 2"}, {"iPad2,2", "iPad 2"}, {"iPad2,3", "iPad 2"}, {"iPad2,4", "iPad 2"},
        {"iPad3,1", "iPad (3rd generation)"}, {"iPad3,2", "iPad (3rd generation)"},
        {"iPad3,3", "iPad (3rd generation)"}, {"iPad3,4", "iPad (4th generation)"},
        {"iPad3,5", "iPad (4th generation)"}, {"iPad3,6", "iPad (4th generation)"},
        {"iPad6,11", "iPad (5th generation)"}, {"iPad6,12", "iPad (5th generation)"},
        {"iPad7,5", "iPad (6th generation)"}, {"iPad7,6", "iPad (6th generation)"},
        {"iPad7,11", "iPad (7th generation)"}, {"iPad7,12", "iPad (7th generation)"},
        {"iPad11,6", "iPad (8th generation)"}, {"iPad11,7", "iPad (8th generation)"},
        {"iPad4,1", "iPad Air"}, {"iPad4,2", "iPad Air"}, {"iPad4,3", "iPad Air"},
        {"iPad5,3", "iPad Air 2"}, {"iPad5,4", "iPad Air 2"}, {"iPad11,3", "iPad Air (3rd generation)"},
        {"iPad11,4", "iPad Air (3rd generation)"}, {"iPad13,1", "iPad Air (4th generation)"},
        {"iPad13,2", "iPad Air (4th generation)"}, {"iPad2,5", "iPad mini"}, {"iPad2,6", "iPad mini"},
        {"iPad2,7", "iPad mini"}, {"iPad4,4", "iPad mini 2"}, {"iPad4,5", "iPad mini 2"},
        {"iPad4,6", "iPad mini 2"}, {"iPad4,7", "iPad mini 3"}, {"iPad4,8", "iPad mini 3"},
        {"iPad4,9", "iPad mini 3"}, {"iPad5,1", "iPad mini 4"}, {"iPad5,2", "iPad mini 4"},
        {"iPad11,1", "iPad mini (5th generation)"}, {"iPad11,2", "iPad mini (5th generation)"},
        {"iPad6,3", "iPad Pro (9.7-inch)"}, {"iPad6,4", "iPad Pro (9.7-inch)"},
        {"iPad7,3", "iPad Pro (10.5-inch)"}, {"iPad7,4", "iPad Pro (10.5-inch)"},
        {"iPad8,1", "iPad Pro (11-inch) (1st generation)"}, {"iPad8,2", "iPad Pro (11-inch) (1st generation)"},
        {"iPad8,3", "iPad Pro (11-inch) (1st generation)"}, {"iPad8,4", "iPad Pro (11-inch) (1st generation)"},
        {"iPad8,9", "iPad Pro (11-inch) (2nd generation)"}, {"iPad8,10", "iPad Pro (11-inch) (2nd generation)"},
        {"iPad6,7", "iPad Pro (12.9-inch) (1st generation)"}, {"iPad6,8", "iPad Pro (12.9-inch) (1st generation)"},
        {"iPad7,1", "iPad Pro (12.9-inch) (2nd generation)"}, {"iPad7,2", "iPad Pro (12.9-inch) (2nd generation)"},
        {"iPad8,5", "iPad Pro (12.9-inch) (3rd generation)"}, {"iPad8,6", "iPad Pro (12.9-inch) (3rd generation)"},
        {"iPad8,7", "iPad Pro (12.9-inch) (3rd generation)"}, {"iPad8,8", "iPad Pro (12.9-inch) (3rd generation)"},
        {"iPad8,11", "iPad Pro (12.9-inch) (4th generation)"}, {"iPad8,12", "iPad Pro (12.9-inch) (4th generation)"},
        {"AppleTV5,3", "Apple TV"}, {"AppleTV6,2", "Apple TV 4K"},
        {"AudioAccessory1,1", "HomePod"}, {"AudioAccessory5,1", "HomePod mini"},
    };
    return names;
}

std::string mapped(const std::string& identifier) {
    // The match is exact, case and comma included.
    const auto found = modelNames().find(identifier);
    // The result is a string of its own, never a view into the table. An unlisted "iPad99,1" comes
    // back as "iPad99,1", and an empty identifier as empty text.
    return found == modelNames().end() ? identifier : std::string(found->second);
}

}  // namespace

std::string modelNameForIdentifier(const std::string& identifier, const std::string& simulatedModel) {
    // Only these two identifiers make simulatedModel count; for any other it is ignored, even when
    // it is set.
    if (identifier == "i386" || identifier == "x86_64") {
        // "x86_64" with "iPhone13,2" gives "Simulator iPhone 12". With an empty model, "iOS" goes
        // through mapped() unchanged because the table has no such key, which gives "Simulator
        // iOS".
        return "Simulator " + mapped(simulatedModel.empty() ? "iOS" : simulatedModel);
    }
    return mapped(identifier);
}

}  // namespace zanvio
