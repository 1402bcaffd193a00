// How fast a whole plan is made without NEC-2: the traps, the sections, and every figure
// that trapplan prints of them (resonances, feed impedances, sensitivities, trap stress).
#include "calc/plan/plan.h"
#include "calc/trap.h"

#include <benchmark/benchmark.h>

static void MakePlan(benchmark::State& state, std::initializer_list<double> bands, double height) {
    PlanInput input = {};
    input.bandCount = (int)bands.size();
    int i = 0;
    for (double mhz : bands)
        input.bands[i++] = mhz * 1e6;
    input.wireRadius = 0.000814;
    input.height = height;
    for (auto _ : state) {
        for (int t = 0; t + 1 < input.bandCount; ++t) {
            TrapResults texts;
            double winding, cable;
            DesignCoaxTrap(input.bands[t] / 1e6, 1.625, 0.195, 29.667, false, &texts, &winding,
                           &cable);
            input.traps[t] = CoaxTrapTerminals(winding, cable, 100);
        }
        PlanResult result;
        SolvePlan(&input, &result);
        double sum = 0;
        for (int b = 0; b < input.bandCount; ++b) {
            double re, im, v, p;
            sum += PredictedResonance(&input, &result, result.sections, b);
            FeedImpedance(&input, result.sections, b, input.bands[b], &re, &im);
            sum += re + im;
            for (int s = 0; s < input.bandCount; ++s)
                sum += Sensitivity(&input, &result, b, s);
            for (int t = 0; t + 1 < input.bandCount; ++t) {
                TrapStress(&input, &result, b, t, 100, &v, &p);
                sum += v + p;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The worked example: 80 and 40 m with RG-58 traps, in free space and 40 ft up.
static void BM_Plan80And40(benchmark::State& state) {
    MakePlan(state, {7.1, 3.7}, 0);
}
BENCHMARK(BM_Plan80And40)->Unit(benchmark::kMillisecond);

static void BM_Plan80And40OverGround(benchmark::State& state) {
    MakePlan(state, {7.1, 3.7}, 12.192);
}
BENCHMARK(BM_Plan80And40OverGround)->Unit(benchmark::kMillisecond);

static void BM_Plan20To10OverGround(benchmark::State& state) {
    MakePlan(state, {28.5, 21.2, 14.15}, 12.192);
}
BENCHMARK(BM_Plan20To10OverGround)->Unit(benchmark::kMillisecond);
