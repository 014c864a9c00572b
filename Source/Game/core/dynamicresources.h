#pragma once
// Sounds listed under "Resources/Dynamic" of the resource index: loaded on first use
// and released once they no longer play.
class IResource;
class WideString;

// The resource of that name, loading it when first asked for. In the background the
// first call returns null and later ones whatever has arrived; otherwise the call
// waits for a background load to finish, at most 2 s. Null for a name the index
// does not list.
IResource* GetDynamicResource(const WideString& name, bool background);
// Unloads every dynamic resource that is loaded and on no sound channel.
void ReleaseDynamicResources();
