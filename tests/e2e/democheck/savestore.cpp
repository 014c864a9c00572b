/*
 * Brings up what loading a save needs, without starting the game. The order matters: the vendor
 * settings supply the locale, key file and folder name used further down, and the resource loader
 * gets its key, makers and paths before it is used to digest the vendor key. Both digests then go
 * into the save store's Init.
 */
#include "e2e/democheck/savestore.h"

#include "Engine/Win32/savedigests.h"
#include "Engine/gamesave.h"
#include "Game/app/tmrprocess.h"
#include "Game/core/startupconfig.h"
#include "Strevan/Graphics/DirectX/CanvasDX.h"
#include "Strevan/Makers/resourcemakers.h"
#include "Strevan/Resources/archivekey.h"
#include "Strevan/Resources/resourceloader.h"

void OpenSaveStore(TmrProcess& process, const char* gameProgram)
{
    VendorInfo vendor;
    process.GetVendorInfo(vendor);

    // Loading takes the canvas's lock; nothing here draws, so it needs no device.
    CanvasDX::Create();
    ResourceLoader& loader = *ResourceLoader::Instance();
    const ArchiveKey archiveKey = DeriveArchiveKey();
    loader.SetPackKey(archiveKey.data(), archiveKeyLength);
    // Static, so the makers outlive this call, as the shared loader they are registered with does.
    static ResourceMakers makers;
    makers.RegisterWith(loader);
    loader.SetBaseDirectory(process.mediaFolder.data);
    loader.SetPackFile(process.packFile.data);
    loader.SetPathPrefix(vendor.locale.data);

    SaveDigest buildDigest;
    DigestFile(gameProgram, buildDigest);
    SaveDigest vendorDigest;
    DigestVendorKey(loader, vendor.keyFile, vendorDigest);
    NarrowString dataFolder;
    GameProcess::FindDataFolder(vendor.name.data, process.shortTitle.data, dataFolder);
    GameSave::Instance()->Init(dataFolder.data, GameProcess::saveVersion, buildDigest, vendorDigest);

    LoadStartupConfiguration();
}
