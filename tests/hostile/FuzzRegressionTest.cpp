// Every seed and regression input of the fuzz targets, replayed through
// the real processor: a target aborts the process when a promise breaks.

#include "FuzzTarget.h"
#include "HostileInputSupport.h"

namespace
{
using namespace hostile_test;

class FuzzRegressionTest : public HostileHomeTest
    , public ::testing::WithParamInterface<std::string>
{
};

TEST_P (FuzzRegressionTest, SeedsAndRegressionsRunClean)
{
    const auto target = FuzzTarget::create (GetParam());
    ASSERT_NE (target, nullptr);

    for (const auto* kind : { "corpus", "regressions" })
    {
        const auto inputs = fuzzInputs (kind, GetParam());
        EXPECT_FALSE (inputs.empty()) << kind;

        for (const auto& entry : inputs)
        {
            // Named, not bound: a lambda may not capture a structured binding.
            const auto& name = entry.first;
            const auto& input = entry.second;
            SCOPED_TRACE (name);
            finishWithin (60.0, name.c_str(), [&]
                          { target->run (reinterpret_cast<const uint8_t*> (input.data()), input.size()); });
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Targets, FuzzRegressionTest, ::testing::ValuesIn (FuzzTarget::names()), [] (const auto& info)
                          {
                              auto name = info.param;
                              name.erase (std::remove (name.begin(), name.end(), '-'), name.end());
                              return name; });
} // namespace
