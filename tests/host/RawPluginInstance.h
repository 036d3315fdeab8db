#pragma once

// One instance of the built bundle, made the way a host made on the bare
// VST3 interfaces makes it: the module opened with dlopen, ModuleEntry,
// GetPluginFactory, the audio effect's component and its controller
// created through the factory, initialised and connected to each other.
// No framework stands between the test and the plug-in.

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <atomic>
#include <string>

class RawPluginInstance : public Steinberg::Vst::IHostApplication
    , public Steinberg::Vst::IComponentHandler
{
public:
    // Empty when it worked, else why not.
    std::string load();
    ~RawPluginInstance();

    Steinberg::Vst::IComponent* getComponent() const { return component; }
    Steinberg::Vst::IEditController* getController() const { return controller; }

    // The controller's editor view, created afresh; the caller releases it.
    Steinberg::IPlugView* createView() const;

    // The parameter's id whose title starts with prefix; -1 when none does.
    Steinberg::Vst::ParamID findParameter (const std::u16string& titlePrefix) const;
    double getNormalized (Steinberg::Vst::ParamID id) const { return controller->getParamNormalized (id); }
    int countEdits() const { return edits.load(); }

    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID cid, Steinberg::TUID iid, void** object) override;
    Steinberg::tresult PLUGIN_API beginEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API performEdit (Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue) override;
    Steinberg::tresult PLUGIN_API endEdit (Steinberg::Vst::ParamID) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API restartComponent (Steinberg::int32) override { return Steinberg::kResultOk; }

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

private:
    Steinberg::IPluginFactory* factory = nullptr;
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;
    std::atomic<int> edits { 0 };
    std::atomic<Steinberg::uint32> references { 1 };
};
