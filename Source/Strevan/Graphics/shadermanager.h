#pragma once
// The batching renderer, reached through its interface. The platform shader manager
// registers itself when it is built and clears the registration when it is destroyed.
class ShaderManager {
public:
    virtual ~ShaderManager() = default;

    // The registered shader manager; raises when none exists. Never creates one.
    static ShaderManager* Instance();

protected:
    // For the platform shader manager: itself in its constructor, null in its destructor.
    static void SetInstance(ShaderManager* manager);
};
