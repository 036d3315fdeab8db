/*
 * Hosts one instance of a VST3 plug-in on the bare interfaces. load opens the module once per
 * process, creates the first audio effect component the factory can make, then its controller. It
 * initialises both with this object as host context and connects their connection points. This
 * object also serves as the controller's component handler, counting performEdit calls. The
 * destructor undoes these steps in reverse, and accessors such as createView or findParameter give
 * results only once load has succeeded.
 */
#include "RawPluginInstance.h"

#include <cstring>
#include <dlfcn.h>

using namespace Steinberg;

namespace
{
// The module stays loaded for the rest of the process, as in a host that
// keeps a plug-in's library once it has scanned it.
IPluginFactory* openFactory (std::string& error)
{
    static std::string openError;
    // The static lambda runs only on the first call, and a failure is cached too, so later calls
    // return the same error without retrying dlopen.
    static IPluginFactory* const factory = []() -> IPluginFactory*
    {
        const std::string bundle = VORLEN_VST3_BUNDLE_PATH;
        const auto name = bundle.substr (bundle.find_last_of ('/') + 1);
        // For a bundle "/b/X.vst3" the name is "X.vst3"; dropping its last 5 characters gives
        // "/b/X.vst3/Contents/x86_64-linux/X.so".
        const auto library = bundle + "/Contents/x86_64-linux/" + name.substr (0, name.size() - 5) + ".so";
        auto* handle = dlopen (library.c_str(), RTLD_NOW | RTLD_LOCAL);

        if (handle == nullptr)
        {
            openError = std::string ("dlopen failed: ") + dlerror();
            return nullptr;
        }

        using Entry = bool (*) (void*);
        using GetFactory = IPluginFactory* (*) ();
        auto entry = reinterpret_cast<Entry> (dlsym (handle, "ModuleEntry"));
        auto getFactory = reinterpret_cast<GetFactory> (dlsym (handle, "GetPluginFactory"));

        // Short-circuiting means ModuleEntry is called only when both symbols were found.
        if (entry == nullptr || getFactory == nullptr || ! entry (handle))
        {
            openError = "the module has no working ModuleEntry or GetPluginFactory";
            return nullptr;
        }

        return getFactory();
    }();

    // Copied on every call, so the error is empty whenever the factory was obtained.
    error = openError;
    return factory;
}

template <typename Interface>
Interface* queryFrom (FUnknown* object, const TUID iid)
{
    void* result = nullptr;

    // A successful queryInterface adds a reference, which the destructor releases for the two
    // connection points.
    if (object == nullptr || object->queryInterface (iid, &result) != kResultOk)
        return nullptr;

    return static_cast<Interface*> (result);
}
} // namespace

std::string RawPluginInstance::load()
{
    std::string error;
    factory = openFactory (error);

    if (factory == nullptr)
        return error;

    // The loop stops at the first class that yields a component; classes whose createInstance
    // fails are skipped.
    for (int32 i = 0; i < factory->countClasses() && component == nullptr; ++i)
    {
        PClassInfo info;

        if (factory->getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            void* object = nullptr;

            if (factory->createInstance (info.cid, Vst::IComponent_iid, &object) == kResultOk)
                component = static_cast<Vst::IComponent*> (object);
        }
    }

    // On failure after creation the component stays set, so the destructor still terminates and
    // releases it.
    if (component == nullptr || component->initialize (static_cast<Vst::IHostApplication*> (this)) != kResultOk)
        return "no audio effect component could be created and initialised";

    TUID controllerId;
    void* object = nullptr;

    if (component->getControllerClassId (controllerId) != kResultOk
        || factory->createInstance (controllerId, Vst::IEditController_iid, &object) != kResultOk)
        return "the component names no controller that the factory creates";

    controller = static_cast<Vst::IEditController*> (object);

    if (controller->initialize (static_cast<Vst::IHostApplication*> (this)) != kResultOk)
        return "the controller does not initialise";

    controller->setComponentHandler (this);
    componentConnection = queryFrom<Vst::IConnectionPoint> (component, Vst::IConnectionPoint_iid);
    controllerConnection = queryFrom<Vst::IConnectionPoint> (controller, Vst::IConnectionPoint_iid);

    if (componentConnection == nullptr || controllerConnection == nullptr)
        return "component and controller cannot be connected";

    // Each side is connected to the other, and the destructor disconnects both directions.
    componentConnection->connect (controllerConnection);
    controllerConnection->connect (componentConnection);
    return {};
}

RawPluginInstance::~RawPluginInstance()
{
    // Disconnect only when both points exist, since load connects only in that case.
    if (componentConnection != nullptr && controllerConnection != nullptr)
    {
        componentConnection->disconnect (controllerConnection);
        controllerConnection->disconnect (componentConnection);
    }

    for (auto* connection : { componentConnection, controllerConnection })
        if (connection != nullptr)
            connection->release();

    if (controller != nullptr)
    {
        // The handler is cleared before terminate, so the controller keeps no pointer to this host
        // once it is gone.
        controller->setComponentHandler (nullptr);
        controller->terminate();
        controller->release();
    }

    if (component != nullptr)
    {
        component->terminate();
        component->release();
    }
}

IPlugView* RawPluginInstance::createView() const
{
    return controller != nullptr ? controller->createView (Vst::ViewType::kEditor) : nullptr;
}

Vst::ParamID RawPluginInstance::findParameter (const std::u16string& titlePrefix) const
{
    // Checking controller in the loop condition makes an unloaded instance return the not-found
    // id.
    for (int32 i = 0; controller != nullptr && i < controller->getParameterCount(); ++i)
    {
        Vst::ParameterInfo info {};

        if (controller->getParameterInfo (i, info) != kResultOk)
            continue;

        const std::u16string title (reinterpret_cast<const char16_t*> (info.title));

        // rfind from position 0 is a prefix test; an empty prefix matches the first parameter
        // whose info is read.
        if (title.rfind (titlePrefix, 0) == 0)
            return info.id;
    }

    // ParamID is unsigned, so -1 becomes its largest value.
    return Vst::ParamID (-1);
}

tresult PLUGIN_API RawPluginInstance::getName (Vst::String128 name)
{
    const char16_t hostName[] = u"Raw VST3 test host";
    // sizeof includes the terminator: 18 characters plus one char16_t, well inside String128.
    std::memcpy (name, hostName, sizeof (hostName));
    return kResultOk;
}

tresult PLUGIN_API RawPluginInstance::createInstance (TUID, TUID, void** object)
{
    // Component and controller are connected directly: no messages needed.
    *object = nullptr;
    return kNotImplemented;
}

tresult PLUGIN_API RawPluginInstance::performEdit (Vst::ParamID, Vst::ParamValue)
{
    ++edits;
    return kResultOk;
}

tresult PLUGIN_API RawPluginInstance::queryInterface (const TUID iid, void** object)
{
    // Queries for FUnknown get the IHostApplication base, so both ids resolve to the same pointer.
    if (FUnknownPrivate::iidEqual (iid, FUnknown_iid) || FUnknownPrivate::iidEqual (iid, Vst::IHostApplication_iid))
    {
        // References only count: nothing is deleted when the count falls, because the test owns
        // this object.
        addRef();
        *object = static_cast<Vst::IHostApplication*> (this);
        return kResultOk;
    }

    if (FUnknownPrivate::iidEqual (iid, Vst::IComponentHandler_iid))
    {
        addRef();
        *object = static_cast<Vst::IComponentHandler*> (this);
        return kResultOk;
    }

    *object = nullptr;
    return kNoInterface;
}
