#pragma once

// What the run loop of every test host shares: one object that a host hands
// all its views through their frames, and that it owns for its whole life,
// so the counts are kept for the plug-in's sake only.

#include <pluginterfaces/gui/iplugview.h>

#include <atomic>

class RunLoopObject : public Steinberg::Linux::IRunLoop
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** object) override
    {
        using namespace Steinberg;

        if (FUnknownPrivate::iidEqual (iid, FUnknown_iid) || FUnknownPrivate::iidEqual (iid, Linux::IRunLoop_iid))
        {
            addRef();
            *object = static_cast<Linux::IRunLoop*> (this);
            return kResultOk;
        }

        *object = nullptr;
        return kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return ++references; }
    Steinberg::uint32 PLUGIN_API release() override { return --references; }

private:
    std::atomic<Steinberg::uint32> references { 1 };
};
