// mass_properties called as a host calls it: the module file loaded by the
// project's own host, with exactly the inputs and output slots of each call.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bits.h"
#include "inprocess/inprocess_host.h"
#include "mass_properties.h"
#include "module_path.h"
#include "test_meshes.h"

namespace {

using inprocess::ArrayPtr;
using inprocess::makeDoubleMatrix;

class MassPropertiesModule : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { module = new inprocess::MexModule(inprocessModulePath("mass_properties")); }
  static void TearDownTestSuite() { delete module; }

  static inprocess::CallResult call(int nlhs, const std::vector<const mxArray*>& inputs) {
    return module->call(nlhs, inputs);
  }

  static inprocess::MexModule* module;
};
inprocess::MexModule* MassPropertiesModule::module = nullptr;

// Host matrices of the cube's corners with `columns` columns; columns past the
// third hold values the module must ignore.
std::vector<ArrayPtr> cubeInputs(std::size_t columns) {
  const testmesh::CornerMatrices corners = testmesh::cornersOf(testmesh::box({0, 0, 0}, {1, 1, 1}));
  std::vector<ArrayPtr> inputs;
  for (const std::vector<double>* P : {&corners.P0, &corners.P1, &corners.P2}) {
    std::vector<double> values = *P;
    values.resize(corners.n * columns, 99.0);
    inputs.push_back(makeDoubleMatrix(corners.n, columns, values));
  }
  return inputs;
}

TEST_F(MassPropertiesModule, ReturnsTheKernelsBitsAndIgnoresExtraColumns) {
  const testmesh::CornerMatrices corners = testmesh::cornersOf(testmesh::box({0, 0, 0}, {1, 1, 1}));
  MassProperties expected;
  computeMassProperties(corners.n, corners.P0.data(), corners.P1.data(), corners.P2.data(),
                        expected.data());

  for (std::size_t columns : {3u, 4u}) {
    const std::vector<ArrayPtr> inputs = cubeInputs(columns);
    const inprocess::CallResult result = call(1, {inputs[0].get(), inputs[1].get(), inputs[2].get()});
    ASSERT_FALSE(result.failed) << result.message;
    ASSERT_EQ(result.outputs.size(), 1u);
    const mxArray* output = result.outputs[0].get();
    ASSERT_EQ(mxGetM(output), 10u);
    ASSERT_EQ(mxGetN(output), 1u);
    const std::vector<double> values = inprocess::valuesOf(output);
    for (int r = 0; r < 10; ++r) EXPECT_EQ(bits::of(values[r]), bits::of(expected[r])) << "entry " << r;
  }
}

TEST_F(MassPropertiesModule, EmptyMeshGivesZeroThenNaNAndANoOutputCallStillAnswers) {
  const ArrayPtr empty = makeDoubleMatrix(0, 3);
  for (int nlhs : {0, 1}) {
    const inprocess::CallResult result = call(nlhs, {empty.get(), empty.get(), empty.get()});
    ASSERT_FALSE(result.failed) << result.message;
    ASSERT_EQ(result.outputs.size(), 1u);
    const std::vector<double> values = inprocess::valuesOf(result.outputs[0].get());
    EXPECT_EQ(bits::of(values[0]), bits::of(0.0));
    for (int r = 1; r < 10; ++r) EXPECT_TRUE(std::isnan(values[r]));
  }
}

struct ErrorCase {
  const char* name;
  std::vector<const mxArray*> inputs;
  const char* identifier;
  const char* message;
};

// Each case breaks one rule; where a case breaks two, the check that runs
// first must win, which pins the order of the checks.
TEST_F(MassPropertiesModule, RefusesBadInputsInCheckOrderAndLeaksNothing) {
  const ArrayPtr good = makeDoubleMatrix(4, 3), good2 = makeDoubleMatrix(4, 3);
  const ArrayPtr shortRows = makeDoubleMatrix(3, 3), wide = makeDoubleMatrix(4, 4);
  const ArrayPtr narrow = makeDoubleMatrix(4, 2), narrowShort = makeDoubleMatrix(3, 2);
  const ArrayPtr single = inprocess::makeSingleMatrix(4, 3);
  const ArrayPtr complex = inprocess::makeComplexMatrix(4, 3);
  const ArrayPtr sparse = inprocess::makeSparseMatrix(4, 3, 2);
  const ArrayPtr text = inprocess::makeCharArray("abc");
  const ArrayPtr huge = inprocess::makeShapeOnlyMatrix(std::size_t{1} << 31, 3);
  const ArrayPtr hugeNarrow = inprocess::makeShapeOnlyMatrix(std::size_t{1} << 31, 2);

  const char* nargin = "mass_properties requires 3 input arguments: P0, P1, P2";
  const char* type = "P0, P1 and P2 must be real double matrices.";
  const char* dims = "Dimensions of matices do not match.";
  const char* columns = "All matrices must have at least 3 columns.";
  const char* size = "Too many triangles: at most 2147483647 are supported.";

  const std::vector<ErrorCase> cases = {
      {"no inputs", {}, "MATLAB:mexcpp:nargin", nargin},
      {"two inputs", {good.get(), good.get()}, "MATLAB:mexcpp:nargin", nargin},
      {"four inputs", {good.get(), good.get(), good.get(), good.get()}, "MATLAB:mexcpp:nargin", nargin},
      {"two inputs, one single", {single.get(), good.get()}, "MATLAB:mexcpp:nargin", nargin},
      {"single P0", {single.get(), good.get(), good.get()}, "MATLAB:mexcpp:type", type},
      {"complex P1", {good.get(), complex.get(), good.get()}, "MATLAB:mexcpp:type", type},
      {"sparse P2", {good.get(), good.get(), sparse.get()}, "MATLAB:mexcpp:type", type},
      {"char P2, short P1", {good.get(), shortRows.get(), text.get()}, "MATLAB:mexcpp:type", type},
      {"P1 one row short", {good.get(), shortRows.get(), good.get()}, "MATLAB:matchdims", dims},
      {"P1 with 4 columns", {good.get(), wide.get(), good.get()}, "MATLAB:matchdims", dims},
      {"P2 one row short", {good.get(), good2.get(), shortRows.get()}, "MATLAB:matchdims", dims},
      {"P2 with 4 columns", {good.get(), good2.get(), wide.get()}, "MATLAB:matchdims", dims},
      {"2 columns, rows differ", {narrow.get(), narrowShort.get(), narrow.get()}, "MATLAB:matchdims", dims},
      {"all 2 columns", {narrow.get(), narrow.get(), narrow.get()}, "MATLAB:matchdims", columns},
      {"2^31 rows, 2 columns", {hugeNarrow.get(), hugeNarrow.get(), hugeNarrow.get()}, "MATLAB:matchdims", columns},
      {"2^31 rows", {huge.get(), huge.get(), huge.get()}, "MATLAB:mexcpp:size", size},
  };

  const std::size_t arraysBefore = inprocess::liveArrayCount();
  for (const ErrorCase& c : cases) {
    for (int nlhs : {0, 1}) {
      const inprocess::CallResult result = call(nlhs, c.inputs);
      EXPECT_TRUE(result.failed) << c.name;
      EXPECT_EQ(result.identifier, c.identifier) << c.name;
      EXPECT_EQ(result.message, c.message) << c.name;
    }
  }
  EXPECT_EQ(inprocess::liveArrayCount(), arraysBefore) << "a failed call left host arrays behind";
}

}  // namespace
