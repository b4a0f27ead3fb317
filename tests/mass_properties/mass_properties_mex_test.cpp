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

// A mesh's vertex matrix and 1-based face matrix as host matrices, and its
// gathered corner matrices.
struct IndexedInputs {
  ArrayPtr vertices, faces;
  std::vector<ArrayPtr> corners;
};

IndexedInputs indexedInputsOf(const testmesh::IndexedMesh& mesh, std::size_t vertexColumns = 3) {
  const std::size_t nv = mesh.vertices.size(), n = mesh.faces.size();
  std::vector<double> V(nv * vertexColumns, 77.0), F(3 * n);
  for (std::size_t v = 0; v < nv; ++v)
    for (int c = 0; c < 3; ++c) V[v + c * nv] = mesh.vertices[v][c];
  for (std::size_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) F[i + k * n] = mesh.faces[i][k] + 1.0;
  IndexedInputs inputs{makeDoubleMatrix(nv, vertexColumns, V), makeDoubleMatrix(n, 3, F), {}};
  const testmesh::CornerMatrices corners = testmesh::cornersOf(mesh);
  for (const std::vector<double>* P : {&corners.P0, &corners.P1, &corners.P2})
    inputs.corners.push_back(makeDoubleMatrix(corners.n, 3, *P));
  return inputs;
}

// The vertex-and-face form against the corner form on the gathered corners,
// bit for bit, on meshes whose faces share vertices in every way, extra
// vertex columns ignored.
TEST_F(MassPropertiesModule, VertexAndFaceFormGivesTheCornerFormsBits) {
  const testmesh::IndexedMesh meshes[] = {
      testmesh::perturbed(testmesh::icosahedron(), 0.1, 3),
      testmesh::translated(testmesh::box({0, 0, 0}, {1, 2, 3}, 21), {5.5, -3.25, 0.125}),
      testmesh::reversed(testmesh::unitTetrahedron()),
      {{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, {{0, 1, 2}, {2, 2, 1}}},
      {{{1, 2, 3}}, {}}};
  for (const testmesh::IndexedMesh& mesh : meshes)
    for (std::size_t columns : {3u, 5u}) {
      const IndexedInputs in = indexedInputsOf(mesh, columns);
      const inprocess::CallResult corners = call(1, {in.corners[0].get(), in.corners[1].get(), in.corners[2].get()});
      const inprocess::CallResult indexed = call(1, {in.vertices.get(), in.faces.get()});
      ASSERT_FALSE(corners.failed || indexed.failed) << corners.message << indexed.message;
      const std::vector<double> expected = inprocess::valuesOf(corners.outputs[0].get());
      const std::vector<double> actual = inprocess::valuesOf(indexed.outputs[0].get());
      ASSERT_EQ(actual.size(), 10u);
      for (int r = 0; r < 10; ++r)
        EXPECT_TRUE(std::isnan(expected[r]) ? std::isnan(actual[r]) : bits::of(actual[r]) == bits::of(expected[r]))
            << mesh.faces.size() << " triangles, entry " << r;
    }
}

// A mesh far from the origin for its size loses digits to cancellation: the
// module says so, in a warning, and returns the kernel's bits all the same;
// near the origin, or with no volume, it says nothing.
TEST_F(MassPropertiesModule, WarnsOfCancellationFarFromTheOriginAndKeepsItsBits) {
  const struct {
    const char* name;
    testmesh::IndexedMesh mesh;
    bool warns;
  } cases[] = {
      {"unit cube at the origin", testmesh::box({0, 0, 0}, {1, 1, 1}), false},
      {"unit cube 100 away", testmesh::box({100, 0, 0}, {101, 1, 1}), false},
      {"unit cube 1e6 away", testmesh::box({1e6, 1e6, 1e6}, {1e6 + 1, 1e6 + 1, 1e6 + 1}), true},
      {"box of size 2, 1e4 away", testmesh::box({1e4, 0, 0}, {1e4 + 2, 2, 2}), true},
      {"flat triangle far away", {{{1e9, 0, 0}, {1e9 + 1, 0, 0}, {1e9, 1, 0}}, {{0, 1, 2}}}, false},
  };
  for (const auto& c : cases) {
    const IndexedInputs in = indexedInputsOf(c.mesh);
    const testmesh::CornerMatrices corners = testmesh::cornersOf(c.mesh);
    MassProperties expected;
    computeMassProperties(corners.n, corners.P0.data(), corners.P1.data(), corners.P2.data(), expected.data());
    for (const std::vector<const mxArray*>& inputs :
         {std::vector<const mxArray*>{in.corners[0].get(), in.corners[1].get(), in.corners[2].get()},
          std::vector<const mxArray*>{in.vertices.get(), in.faces.get()}}) {
      const inprocess::CallResult result = call(1, inputs);
      ASSERT_FALSE(result.failed) << c.name << ": " << result.message;
      const std::vector<double> values = inprocess::valuesOf(result.outputs[0].get());
      for (int r = 0; r < 10; ++r)
        EXPECT_TRUE(std::isnan(expected[r]) ? std::isnan(values[r]) : bits::of(values[r]) == bits::of(expected[r]))
            << c.name << ", entry " << r;
      ASSERT_EQ(result.warnings.size(), c.warns ? 1u : 0u) << c.name;
      if (c.warns) {
        EXPECT_EQ(result.warnings[0].first, "MATLAB:mexcpp:cancellation");
        EXPECT_NE(result.warnings[0].second.find("far from the origin for its size"), std::string::npos)
            << result.warnings[0].second;
      }
    }
  }
}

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
  const ArrayPtr pages = inprocess::makeDoubleArray({4, 3, 2}), column3d = inprocess::makeDoubleArray({4, 1, 3});
  const ArrayPtr vertices = makeDoubleMatrix(3, 3), flatVertices = makeDoubleMatrix(3, 2);
  const ArrayPtr faces = makeDoubleMatrix(1, 3, {1, 2, 3}), quads = makeDoubleMatrix(1, 4, {1, 2, 3, 1});
  const ArrayPtr faces3d = inprocess::makeDoubleArray({1, 3, 2}, {1, 2, 3, 1, 2, 3});
  const ArrayPtr hugeFaces = inprocess::makeShapeOnlyMatrix(std::size_t{1} << 31, 3);
  const double nan = std::nan("");
  std::vector<ArrayPtr> badFaces;
  for (double number : {0.0, 4.0, 2.5, nan, -1.0, HUGE_VAL}) badFaces.push_back(makeDoubleMatrix(1, 3, {1, 2, number}));

  const char* nargout = "mass_properties returns one output";
  const char* nargin = "mass_properties requires 3 input arguments (P0, P1, P2) or 2 (V, F)";
  const char* type = "P0, P1 and P2 must be real double matrices.";
  const char* indexedType = "V and F must be real double matrices.";
  const char* dims = "Dimensions of matices do not match.";
  const char* columns = "All matrices must have at least 3 columns.";
  const char* size = "Too many triangles: at most 2147483647 are supported.";
  const char* triangles = "F must list triangles: one row of 3 vertex numbers each.";
  const char* index = "Vertex indices must be whole numbers from 1 to the number of rows of V.";

  std::vector<ErrorCase> cases = {
      {"no inputs", {}, "MATLAB:mexcpp:nargin", nargin},
      {"one input", {good.get()}, "MATLAB:mexcpp:nargin", nargin},
      {"four inputs", {good.get(), good.get(), good.get(), good.get()}, "MATLAB:mexcpp:nargin", nargin},
      {"single P0", {single.get(), good.get(), good.get()}, "MATLAB:mexcpp:type", type},
      {"complex P1", {good.get(), complex.get(), good.get()}, "MATLAB:mexcpp:type", type},
      {"sparse P2", {good.get(), good.get(), sparse.get()}, "MATLAB:mexcpp:type", type},
      {"char P2, short P1", {good.get(), shortRows.get(), text.get()}, "MATLAB:mexcpp:type", type},
      {"P1 of 4 x 3 x 2", {good.get(), pages.get(), good.get()}, "MATLAB:matchdims", "P1 must be a 2-D matrix."},
      {"P0 of 4 x 1 x 3", {column3d.get(), good.get(), good.get()}, "MATLAB:matchdims", "P0 must be a 2-D matrix."},
      {"P1 one row short", {good.get(), shortRows.get(), good.get()}, "MATLAB:matchdims", dims},
      {"P1 with 4 columns", {good.get(), wide.get(), good.get()}, "MATLAB:matchdims", dims},
      {"P2 one row short", {good.get(), good2.get(), shortRows.get()}, "MATLAB:matchdims", dims},
      {"P2 with 4 columns", {good.get(), good2.get(), wide.get()}, "MATLAB:matchdims", dims},
      {"2 columns, rows differ", {narrow.get(), narrowShort.get(), narrow.get()}, "MATLAB:matchdims", dims},
      {"all 2 columns", {narrow.get(), narrow.get(), narrow.get()}, "MATLAB:matchdims", columns},
      {"2^31 rows, 2 columns", {hugeNarrow.get(), hugeNarrow.get(), hugeNarrow.get()}, "MATLAB:matchdims", columns},
      {"2^31 rows", {huge.get(), huge.get(), huge.get()}, "MATLAB:mexcpp:size", size},
      {"single V", {single.get(), faces.get()}, "MATLAB:mexcpp:type", indexedType},
      {"char F", {vertices.get(), text.get()}, "MATLAB:mexcpp:type", indexedType},
      {"V of 4 x 3 x 2", {pages.get(), faces.get()}, "MATLAB:matchdims", "V must be a 2-D matrix."},
      {"F of 1 x 3 x 2", {vertices.get(), faces3d.get()}, "MATLAB:matchdims", "F must be a 2-D matrix."},
      {"quadrilaterals", {vertices.get(), quads.get()}, "MATLAB:matchdims", triangles},
      {"quadrilaterals, flat V", {flatVertices.get(), quads.get()}, "MATLAB:matchdims", triangles},
      {"V with 2 columns", {flatVertices.get(), faces.get()}, "MATLAB:matchdims", "V must have at least 3 columns: x, y, z."},
      {"2^31 triangles", {vertices.get(), hugeFaces.get()}, "MATLAB:mexcpp:size", size},
  };
  for (const ArrayPtr& bad : badFaces) cases.push_back({"a bad vertex number", {vertices.get(), bad.get()}, "MATLAB:mexcpp:index", index});

  const std::size_t arraysBefore = inprocess::liveArrayCount();
  for (const ErrorCase& c : cases) {
    for (int nlhs : {0, 1}) {
      const inprocess::CallResult result = call(nlhs, c.inputs);
      EXPECT_TRUE(result.failed) << c.name;
      EXPECT_EQ(result.identifier, c.identifier) << c.name;
      EXPECT_EQ(result.message, c.message) << c.name;
    }
  }
  // More than one output is refused before anything else, whatever the inputs.
  for (const ErrorCase& c : cases) {
    const inprocess::CallResult result = call(2, c.inputs);
    EXPECT_EQ(result.identifier, "MATLAB:mexcpp:nargout") << c.name;
    EXPECT_EQ(result.message, nargout) << c.name;
  }
  EXPECT_EQ(inprocess::liveArrayCount(), arraysBefore) << "a failed call left host arrays behind";
}

}  // namespace
