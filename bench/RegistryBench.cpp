/*
 * Times the registry's run-time access to fields: finding a member by name, reading a float
 * through it and reaching into an array. A base type and a type derived from it are registered for
 * this, and the benchmarks work on the derived one. The anonymous namespace is closed around the
 * registrations and reopened after them.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/Object.h"
#include "host/registry/Registry.h"
#include "host/registry/TypeBuilder.h"

namespace {

class BenchMover : public host::Object {
 public:
  std::string label = "mover";
  int steps = 0;
  bool running = false;
  float acceleration = 2.0f;
  std::vector<std::string> lines{"a", "b"};
  // Registered last of the six fields here and looked up from BenchRunner, so the search has to
  // reach an inherited member.
  float speed = 3.5f;
};

class BenchRunner : public BenchMover {
 public:
  float stamina = 1.0f;
};

}  // namespace

HOST_REGISTER(BenchMover) {
  type.Base<host::Object>()
      .Field("label", &BenchMover::label)
      .Field("steps", &BenchMover::steps)
      .Field("running", &BenchMover::running)
      .Field("acceleration", &BenchMover::acceleration)
      .Field("lines", &BenchMover::lines)
      .Field("speed", &BenchMover::speed);
}

// Lists just its own field; the others are reached through the Base link.
HOST_REGISTER(BenchRunner) { type.Base<BenchMover>().Field("stamina", &BenchRunner::stamina); }

namespace {

// Finding an inherited float field by name on the runtime type and reading it.
void BM_FindMemberAndGetFloat(benchmark::State& state) {
  BenchRunner runner;
  const host::Object& object = runner;
  for (auto _ : state) {
    const host::TypeInfo* type = host::Registry::Global().RuntimeType(object);
    const host::MemberInfo* member = type->FindMember("speed");
    float speed = member->Get(&runner).AsFloat();
    benchmark::DoNotOptimize(speed);
  }
}
BENCHMARK(BM_FindMemberAndGetFloat);

// The lookup alone, with a type already at hand.
void BM_FindMember(benchmark::State& state) {
  // Fetched before the loop, which leaves the name search as the timed work.
  const host::TypeInfo& type = host::TypeOf<BenchRunner>();
  for (auto _ : state) benchmark::DoNotOptimize(type.FindMember("speed"));
}
BENCHMARK(BM_FindMember);

// Reading a string element of an array field through a view.
void BM_GetArrayElement(benchmark::State& state) {
  BenchRunner runner;
  // Found once up front, so the loop measures Get and GetElement without the name search. Index 1
  // is the second default line, "b".
  const host::MemberInfo* lines = host::TypeOf<BenchRunner>().FindMember("lines");
  for (auto _ : state) {
    host::Value element = lines->Get(&runner).GetElement(1);
    benchmark::DoNotOptimize(element.Address());
  }
}
BENCHMARK(BM_GetArrayElement);

}  // namespace
