// The vendor's settings: "vendor.xml" in the working directory, each element optional.
#include "Game/app/tmrprocess.h"

#include "Game/core/voiceallowance.h"
#include "Game/core/xmlattributes.h"
#include "Strevan/Common/exception.h"
#include "Strevan/Common/stringconversion.h"
#include "Strevan/Common/stringvar.h"
#include "Strevan/Common/xmldocument.h"
#include "Strevan/Common/xmlnode.h"
#include "Strevan/Resources/filestream.h"
#include "buildsettings.h"

#include <cstring>

namespace {

// Stays on unless the vendor's file has the element with some text other than "true".
bool showMoreGames = true;

// The vendor name and locale become folders of paths: anything but a plain folder name
// is refused.
bool IsPlainFolderName(const NarrowString& value)
{
    // Two dots are refused anywhere, so "a..b" fails just as "../x" does. An empty value passes,
    // since neither search finds anything in it.
    return !std::strstr(value.data, "..") && !std::strpbrk(value.data, "/\\:");
}

// A refused value leaves the output untouched, so whatever the caller put there before stays in
// force.
void ReadFolderName(const XmlNode& node, const char* element, NarrowString& out)
{
    NarrowString value;
    WideToNarrow(WideString(node.GetText()), value);
    if (IsPlainFolderName(value))
        out = value;
    else
        DebugPrint("vendor.xml > %s \"%s\" is not a plain folder name; ignored\n", element, value.data);
}

} // namespace

bool IsShowMoreGamesOn() { return showMoreGames; }

bool TmrProcess::GetVendorInfo(VendorInfo& out)
{
    // The defaults go in before the file is opened, so a missing file or element simply leaves
    // them standing.
    out.name.Assign("Lumenway");
    out.supportEmail.Assign(buildsettings::supportEmail);
    out.keyFile.Assign("vendorkey.bin");
    out.startupFullScreen = false;

    FileStream files;
    IIOStream* file = files.Open(FilePath("vendor.xml"), openForReading);
    if (!file)
        return true;
    XmlDocument document(file);
    // The stream closes before the first lookup, so the document has to be read completely by its
    // constructor.
    files.Close(file);

    if (const XmlNode* name = document.FindPath(u"Vendor/Name"))
        ReadFolderName(*name, "Name", out.name);
    if (const XmlNode* email = document.FindPath(u"Vendor/Email"))
        WideToNarrow(WideString(email->GetText()), out.supportEmail);
    if (const XmlNode* locale = document.FindPath(u"Vendor/Locale")) {
        ReadFolderName(*locale, "Locale", out.locale);
        // Only "false" has an effect; with other text the voice allowance stays as it was.
        if (LowerCaseIs(locale->GetAttribute(u"allowAllVoice"), u"false"))
            SetAllVoiceAllowed(false);
    }
    if (const XmlNode* fullScreen = document.FindPath(u"Vendor/StartupFullScreen")) {
        out.startupFullScreen = LowerCaseIs(fullScreen->GetText(), u"true");
        // The member copy is what InitializePlayers later hands to the player store.
        startupFullScreen = out.startupFullScreen;
    }
    // Here the element's presence matters: without it the flag keeps its value, but any text other
    // than "true" switches it off.
    if (const XmlNode* moreGames = document.FindPath(u"Vendor/ShowMoreGames"))
        showMoreGames = LowerCaseIs(moreGames->GetText(), u"true");
    if (const XmlNode* upgrade = document.FindPath(u"Vendor/URL_UpgradeGame"))
        DefineStringVar(u"URL_UpgradeGame", upgrade->GetText());
    if (const XmlNode* survey = document.FindPath(u"Vendor/URL_DemoSurvey"))
        DefineStringVar(u"URL_DemoSurvey", survey->GetText());
    return true;
}
