#pragma once
// The game's configuration documents: the resource index that names every resource
// group, the settings document with its global variables, and the string table whose
// entries become string variables.
class IResource;
class WideString;
class XmlDocument;

// The index read from "resources.xml", loaded (and waited for) on the first call.
XmlDocument& GetResourceIndex();
// Loads the "Resources/LoadXML" group afresh, then reads the settings, the global
// variables, the character map and the string table from it.
void LoadStartupConfiguration();
// Every child of the settings' Settings/GlobalVars becomes a string variable of its
// name and text.
void DefineGlobalVariables();
// The settings document, with paths looked up from its root.
XmlDocument& GetSettingsXml();
// Reads the bytes of a raw resource into the document; nothing for null.
void LoadXmlFromResource(IResource* resource, XmlDocument& document);
// Defines a string variable for every "[Key] value" entry of the text. "//" starts a
// comment that runs through the next line break.
void ParseStringTable(const WideString& text);
