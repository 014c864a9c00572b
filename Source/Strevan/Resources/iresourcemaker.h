#pragma once
// Builds one kind of resource from a script entry and its opened file.
class IIOStream;
class IResource;
class XmlNode;

class IResourceMaker {
public:
    virtual ~IResourceMaker() = default;
    // A new resource, or null. The element is the script entry or the batch's index
    // element; the stream is null when the file was not found.
    virtual IResource* Make(XmlNode* element, IIOStream* stream) = 0;
};
