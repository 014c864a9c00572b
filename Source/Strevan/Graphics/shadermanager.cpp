#include "Strevan/Graphics/shadermanager.h"

#include "Strevan/Common/exception.h"

namespace {
ShaderManager* registeredManager = nullptr;
}

ShaderManager* ShaderManager::Instance()
{
    if (!registeredManager)
        RaiseError("Shader Manager is not initialized.", "Source/Strevan/Graphics/shadermanager", 84);
    return registeredManager;
}

void ShaderManager::SetInstance(ShaderManager* manager) { registeredManager = manager; }
