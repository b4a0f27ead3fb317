// mass_properties_jacobian called as a host calls it: the module file loaded
// by the project's own host, with exactly the inputs and output slots of each
// call.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bits.h"
#include "inprocess/inprocess_host.h"
#include "jacobian_inputs.h"
#include "module_path.h"
#include "test_meshes.h"

namespace {

using inprocess::ArrayPtr;
using inprocess::makeDoubleMatrix;
using testmesh::IndexedMesh;
using testmesh::Point;

class MassPropertiesJacobianModule : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    module = new inprocess::MexModule(inprocessModulePath("mass_properties_jacobian"));
  }
  static void TearDownTestSuite() { delete module; }

  static inprocess::CallResult call(int nlhs, const std::vector<const mxArray*>& inputs) {
    return module->call(nlhs, inputs);
  }

  static inprocess::MexModule* module;
};
inprocess::MexModule* MassPropertiesJacobianModule::module = nullptr;

// The five inputs as host matrices.
struct HostInputs {
  ArrayPtr P0, P1, P2, F, N;

  explicit HostInputs(const testmesh::JacobianInputs& in)
      : P0(makeDoubleMatrix(in.corners.n, 3, in.corners.P0)),
        P1(makeDoubleMatrix(in.corners.n, 3, in.corners.P1)),
        P2(makeDoubleMatrix(in.corners.n, 3, in.corners.P2)),
        F(makeDoubleMatrix(in.corners.n, 3, in.F)),
        N(makeDoubleMatrix(in.N.size() / 3, 3, in.N)) {}

  std::vector<const mxArray*> list() const { return {P0.get(), P1.get(), P2.get(), F.get(), N.get()}; }
};

// The unit cube's integrals are sums of terms that are exact or the double
// nearest 1/6 or 1/12, whatever the diagonals: the volume 1 and the centroid
// 0.5 come out exactly; each second moment is twice the double nearest 1/6,
// that is the double nearest 2/3, whose exact difference with 0.5 lies one
// unit in the last place below the double nearest 1/6; each product moment is
// the double nearest 1/6 plus the double nearest 1/12, which rounds to 0.25,
// so the products of inertia are an exact zero, negated.
TEST_F(MassPropertiesJacobianModule, UnitCubeMassPropertiesAreExactInEveryTriangleOrder) {
  const double inertia = bits::fromPattern(0x3FC5555555555554);
  const double expected[10] = {1, 0.5, 0.5, 0.5, inertia, inertia, inertia, -0.0, -0.0, -0.0};
  for (const std::vector<int>& order : {std::vector<int>{0, 1, 2, 3, 4, 5}, std::vector<int>{3, 5, 0, 4, 1, 2}}) {
    for (unsigned diagonals = 0; diagonals < 64; ++diagonals) {
      const HostInputs inputs(testmesh::jacobianInputsOf(testmesh::box({0, 0, 0}, {1, 1, 1}, diagonals, order)));
      const inprocess::CallResult result = call(1, inputs.list());
      ASSERT_FALSE(result.failed) << result.message;
      const std::vector<double> values = inprocess::valuesOf(result.outputs[0].get());
      for (int r = 0; r < 10; ++r)
        ASSERT_EQ(bits::of(values[r]), bits::of(expected[r])) << "entry " << r << ", diagonals " << diagonals;
    }
  }
}

// The host gives max(nlhs, 1) output slots. Each call must fill exactly those,
// with the numerical steps' own bits, and leave no other array alive once
// the caller drops its outputs.
TEST_F(MassPropertiesJacobianModule, EveryOutputCountGetsWhatItAskedForAndNothingLeaks) {
  IndexedMesh mesh = testmesh::perturbed(testmesh::translated(testmesh::icosahedron(), {1.5, 0.5, -0.5}), 0.05, 4);
  mesh.vertices.push_back({9, 9, 9});  // vertex 13, named by no triangle
  std::vector<Point> directions;
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) directions.push_back({0.5 - 0.1 * v, 0.25 * v, 1.0});
  const testmesh::JacobianInputs in = testmesh::jacobianInputsOf(mesh, directions);
  const testmesh::JacobianResults expected = testmesh::jacobianResultsOf(in);
  const HostInputs inputs(in);

  const std::vector<double> expectedValues[3] = {
      {expected.massProperties.begin(), expected.massProperties.end()}, expected.jacobian, expected.directional};
  const std::size_t columns[3] = {1, 39, 13};

  const std::size_t arraysBefore = inprocess::liveArrayCount();
  for (int nlhs = 0; nlhs <= 3; ++nlhs) {
    {
      const inprocess::CallResult result = call(nlhs, inputs.list());
      ASSERT_FALSE(result.failed) << result.message;
      const std::size_t slots = nlhs > 1 ? nlhs : 1;
      ASSERT_EQ(result.outputs.size(), slots);
      EXPECT_EQ(inprocess::liveArrayCount(), arraysBefore + slots) << "nlhs " << nlhs;
      for (std::size_t k = 0; k < slots; ++k) {
        const mxArray* output = result.outputs[k].get();
        ASSERT_NE(output, nullptr);
        ASSERT_EQ(mxGetM(output), 10u);
        ASSERT_EQ(mxGetN(output), columns[k]);
        const std::vector<double> values = inprocess::valuesOf(output);
        for (std::size_t e = 0; e < values.size(); ++e)
          ASSERT_EQ(bits::of(values[e]), bits::of(expectedValues[k][e])) << "output " << k + 1 << ", entry " << e;
      }
      if (nlhs == 3) {
        const std::vector<double> jacobian = inprocess::valuesOf(result.outputs[1].get());
        const std::vector<double> directional = inprocess::valuesOf(result.outputs[2].get());
        for (int e = 0; e < 30; ++e) EXPECT_EQ(bits::of(jacobian[30 * 12 + e]), bits::of(0.0));
        for (int r = 0; r < 10; ++r) EXPECT_EQ(bits::of(directional[10 * 12 + r]), bits::of(0.0));
      }
    }
    EXPECT_EQ(inprocess::liveArrayCount(), arraysBefore) << "nlhs " << nlhs;
  }
}

// The vertex-and-face forms on a mesh whose corners were gathered from its
// vertex matrix: every output the caller asks for has the five-argument
// form's bits.
TEST_F(MassPropertiesJacobianModule, VertexAndFaceFormsGiveTheCornerFormsBits) {
  IndexedMesh mesh = testmesh::perturbed(testmesh::translated(testmesh::icosahedron(), {0.5, -1.5, 2.0}), 0.08, 6);
  mesh.vertices.push_back({4, 5, 6});  // named by no triangle
  mesh.faces.push_back({3, 3, 7});     // one vertex at two corners
  std::vector<Point> directions;
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v) directions.push_back({1.0 - 0.2 * v, 0.5, 0.125 * v});
  const testmesh::JacobianInputs in = testmesh::jacobianInputsOf(mesh, directions);
  const HostInputs corners(in);
  const std::size_t nv = mesh.vertices.size();
  const ArrayPtr vertices = makeDoubleMatrix(nv, 3, testmesh::rowMatrixOf(mesh.vertices));

  const inprocess::CallResult expected = call(3, corners.list());
  ASSERT_FALSE(expected.failed) << expected.message;
  const struct {
    int nlhs;
    std::vector<const mxArray*> inputs;
  } forms[] = {{3, {vertices.get(), corners.F.get(), corners.N.get()}},
               {2, {vertices.get(), corners.F.get(), corners.N.get()}},
               {2, {vertices.get(), corners.F.get()}},
               {0, {vertices.get(), corners.F.get()}}};
  for (const auto& form : forms) {
    const inprocess::CallResult result = call(form.nlhs, form.inputs);
    ASSERT_FALSE(result.failed) << result.message;
    ASSERT_EQ(result.outputs.size(), static_cast<std::size_t>(form.nlhs > 1 ? form.nlhs : 1));
    for (std::size_t k = 0; k < result.outputs.size(); ++k) {
      const std::vector<double> want = inprocess::valuesOf(expected.outputs[k].get());
      const std::vector<double> have = inprocess::valuesOf(result.outputs[k].get());
      ASSERT_EQ(have.size(), want.size());
      for (std::size_t e = 0; e < have.size(); ++e)
        ASSERT_EQ(bits::of(have[e]), bits::of(want[e]))
            << form.inputs.size() << " inputs, output " << k + 1 << ", entry " << e;
    }
  }
}

// Far from the origin the module warns of the digits lost to cancellation,
// and its outputs keep their bits; near the origin it says nothing.
TEST_F(MassPropertiesJacobianModule, WarnsOfCancellationFarFromTheOriginAndKeepsItsBits) {
  for (double offset : {0.0, 1e3}) {
    const IndexedMesh mesh = testmesh::translated(testmesh::box({0, 0, 0}, {1, 1, 1}), {offset, offset, 0});
    const testmesh::JacobianInputs in = testmesh::jacobianInputsOf(mesh, std::vector<Point>(8, Point{1, 2, 3}));
    const testmesh::JacobianResults expected = testmesh::jacobianResultsOf(in);
    const inprocess::CallResult result = call(3, HostInputs(in).list());
    ASSERT_FALSE(result.failed) << result.message;
    const std::vector<double> jacobian = inprocess::valuesOf(result.outputs[1].get());
    for (std::size_t e = 0; e < jacobian.size(); ++e)
      ASSERT_EQ(bits::of(jacobian[e]), bits::of(expected.jacobian[e])) << "offset " << offset << ", entry " << e;
    ASSERT_EQ(result.warnings.size(), offset == 0.0 ? 0u : 1u) << "offset " << offset;
    if (offset != 0.0) {
      EXPECT_EQ(result.warnings[0].first, "MATLAB:mexcpp:cancellation");
    }
  }
}

// The vertex count is N's row count alone: with no triangles every volume
// derivative is zero and everything divided by the zero volume is NaN.
TEST_F(MassPropertiesJacobianModule, OutputShapesFollowTheTriangleAndVertexCounts) {
  // The octahedron with vertices +-e_x, +-e_y, +-e_z.
  IndexedMesh octahedron;
  octahedron.vertices = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  octahedron.faces = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
  IndexedMesh twoLooseVertices;
  twoLooseVertices.vertices = {{0, 0, 0}, {1, 2, 3}};

  struct ShapeCase {
    const char* name;
    IndexedMesh mesh;
    std::size_t vertices;
  };
  const std::vector<ShapeCase> cases = {
      {"octahedron", octahedron, 6}, {"no triangles, 2 vertices", twoLooseVertices, 2}, {"nothing", IndexedMesh{}, 0}};
  for (const ShapeCase& c : cases) {
    const HostInputs inputs(testmesh::jacobianInputsOf(c.mesh, std::vector<Point>(c.vertices, Point{1, -1, 2})));
    const inprocess::CallResult result = call(3, inputs.list());
    ASSERT_FALSE(result.failed) << c.name << ": " << result.message;
    const std::size_t columns[3] = {1, 3 * c.vertices, c.vertices};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(mxGetM(result.outputs[k].get()), 10u) << c.name;
      EXPECT_EQ(mxGetN(result.outputs[k].get()), columns[k]) << c.name;
    }
    const std::vector<double> massProperties = inprocess::valuesOf(result.outputs[0].get());
    if (c.mesh.faces.empty()) {
      for (int k = 0; k < 3; ++k) {
        const std::vector<double> values = inprocess::valuesOf(result.outputs[k].get());
        for (std::size_t e = 0; e < values.size(); ++e) {
          if (e % 10 == 0) {
            EXPECT_EQ(bits::of(values[e]), bits::of(0.0)) << c.name << ", output " << k + 1;
          } else {
            EXPECT_TRUE(std::isnan(values[e])) << c.name << ", output " << k + 1 << ", entry " << e;
          }
        }
      }
    } else {
      EXPECT_NEAR(massProperties[0], 4.0 / 3, 1e-15) << c.name;
    }
  }
}

struct ErrorCase {
  const char* name;
  std::vector<const mxArray*> inputs;
  const char* identifier;
  const char* message;
};

// Each case breaks one rule; where a case breaks two, the check that runs
// first must win, which pins the order of the checks: argument count, class,
// columns, rows, sizes, vertex numbers.
TEST_F(MassPropertiesJacobianModule, RefusesBadInputsInCheckOrderAndLeaksNothing) {
  const testmesh::JacobianInputs tetrahedron = testmesh::jacobianInputsOf(testmesh::unitTetrahedron());
  const HostInputs good(tetrahedron);
  const mxArray* P0 = good.P0.get();
  const mxArray* P1 = good.P1.get();
  const mxArray* P2 = good.P2.get();
  const mxArray* F = good.F.get();
  const mxArray* N = good.N.get();

  const ArrayPtr shortRows = makeDoubleMatrix(3, 3), narrow = makeDoubleMatrix(4, 2);
  const ArrayPtr wide = makeDoubleMatrix(4, 4), wideShort = makeDoubleMatrix(3, 4);
  const ArrayPtr narrowShort = makeDoubleMatrix(3, 2), noVertices = makeDoubleMatrix(0, 3);
  const ArrayPtr single = inprocess::makeSingleMatrix(4, 3);
  const ArrayPtr complex = inprocess::makeComplexMatrix(4, 3);
  const ArrayPtr complexNarrow = inprocess::makeComplexMatrix(4, 2);
  const ArrayPtr sparse = inprocess::makeSparseMatrix(4, 3, 2);
  const ArrayPtr text = inprocess::makeCharArray("abc");
  // Shapes beyond the 32-bit counts, with no data behind them: reading any of
  // it would crash, so the size check must come before the vertex numbers.
  const ArrayPtr manyTriangles = inprocess::makeShapeOnlyMatrix(std::size_t{1} << 31, 3);
  const ArrayPtr manyVertices = inprocess::makeShapeOnlyMatrix(71582789, 3);

  // F with one bad vertex number in its last entry, so that the whole matrix
  // must be scanned; the tetrahedron has V = 4.
  std::vector<ArrayPtr> badF;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double number : {0.0, 5.0, 2.5, nan, inf, -inf, -1.0, 4.000000000000001}) {
    std::vector<double> values = tetrahedron.F;
    values.back() = number;
    badF.push_back(makeDoubleMatrix(4, 3, values));
  }

  const ArrayPtr pages = inprocess::makeDoubleArray({4, 3, 2});
  const ArrayPtr column3d = inprocess::makeDoubleArray({4, 1, 3});

  const char* nargin =
      "mass_properties_jacobian requires 5 input arguments (P0, P1, P2, F, N), 3 (V, F, N) or 2 (V, F)";
  const char* type = "P0, P1, P2, F and N must be real double matrices.";
  const char* columns = "All matrices must have 3 columns.";
  const char* dims = "Dimensions of matices do not match.";
  const char* size = "Mesh too large: at most 2147483647 triangles and 71582788 vertices are supported.";
  const char* index = "Vertex indices must be whole numbers from 1 to the number of rows of N.";

  std::vector<ErrorCase> cases = {
      {"no inputs", {}, "MATLAB:mexcpp:nargin", nargin},
      {"one input", {P0}, "MATLAB:mexcpp:nargin", nargin},
      {"four inputs", {P0, P1, P2, F}, "MATLAB:mexcpp:nargin", nargin},
      {"six inputs", {P0, P1, P2, F, N, N}, "MATLAB:mexcpp:nargin", nargin},
      {"four inputs, one single", {single.get(), P1, P2, F}, "MATLAB:mexcpp:nargin", nargin},
      {"single P0", {single.get(), P1, P2, F, N}, "MATLAB:mexcpp:type", type},
      {"complex P1", {P0, complex.get(), P2, F, N}, "MATLAB:mexcpp:type", type},
      {"sparse P2", {P0, P1, sparse.get(), F, N}, "MATLAB:mexcpp:type", type},
      {"char F", {P0, P1, P2, text.get(), N}, "MATLAB:mexcpp:type", type},
      {"complex N with 2 columns", {P0, P1, P2, F, complexNarrow.get()}, "MATLAB:mexcpp:type", type},
      {"P1 of 4 x 3 x 2", {P0, pages.get(), P2, F, N}, "MATLAB:matchdims", "P1 must be a 2-D matrix."},
      {"N of 4 x 1 x 3", {P0, P1, P2, F, column3d.get()}, "MATLAB:matchdims", "N must be a 2-D matrix."},
      {"P0 with 2 columns", {narrow.get(), P1, P2, F, N}, "MATLAB:matchdims", columns},
      {"P0 with 2 columns, P1 short", {narrow.get(), shortRows.get(), P2, F, N}, "MATLAB:matchdims", columns},
      {"all with 4 columns, P1 short",
       {wide.get(), wideShort.get(), wide.get(), wide.get(), wide.get()}, "MATLAB:matchdims", columns},
      {"all with 2 columns",
       {narrow.get(), narrow.get(), narrow.get(), narrow.get(), narrowShort.get()}, "MATLAB:matchdims", columns},
      {"F with 2 columns", {P0, P1, P2, narrow.get(), N}, "MATLAB:matchdims", columns},
      {"N with 4 columns", {P0, P1, P2, F, wide.get()}, "MATLAB:matchdims", columns},
      {"P1 one row short", {P0, shortRows.get(), P2, F, N}, "MATLAB:matchdims", dims},
      {"P2 one row short", {P0, P1, shortRows.get(), F, N}, "MATLAB:matchdims", dims},
      {"F one row short", {P0, P1, P2, shortRows.get(), N}, "MATLAB:matchdims", dims},
      {"2^31 triangles in P0 only", {manyTriangles.get(), P1, P2, F, N}, "MATLAB:matchdims", dims},
      {"F one row short, no vertices", {P0, P1, P2, shortRows.get(), noVertices.get()}, "MATLAB:matchdims", dims},
      {"2^31 triangles",
       {manyTriangles.get(), manyTriangles.get(), manyTriangles.get(), manyTriangles.get(), N},
       "MATLAB:mexcpp:size", size},
      {"71582789 vertices", {P0, P1, P2, F, manyVertices.get()}, "MATLAB:mexcpp:size", size},
      {"no vertices", {P0, P1, P2, F, noVertices.get()}, "MATLAB:mexcpp:index", index},
  };
  for (const ArrayPtr& bad : badF) cases.push_back({"bad vertex number", {P0, P1, P2, bad.get(), N}, "MATLAB:mexcpp:index", index});

  // The vertex-and-face forms, with V = P0 (4 vertices, the tetrahedron's
  // corner matrix P0 doubles as a vertex matrix) and the tetrahedron's F.
  const char* indexedType = "V, F and N must be real double matrices.";
  const char* indexedIndex = "Vertex indices must be whole numbers from 1 to the number of rows of V.";
  const std::vector<ErrorCase> indexedCases = {
      {"single V", {single.get(), F, N}, "MATLAB:mexcpp:type", indexedType},
      {"char F, no N", {P0, text.get()}, "MATLAB:mexcpp:type", "V and F must be real double matrices."},
      {"V of 4 x 3 x 2", {pages.get(), F, N}, "MATLAB:matchdims", "V must be a 2-D matrix."},
      {"N of 4 x 1 x 3", {P0, F, column3d.get()}, "MATLAB:matchdims", "N must be a 2-D matrix."},
      {"V with 2 columns", {narrow.get(), F, N}, "MATLAB:matchdims", columns},
      {"F with 4 columns", {P0, wide.get()}, "MATLAB:matchdims", columns},
      {"N one row short", {P0, F, shortRows.get()}, "MATLAB:matchdims", dims},
      {"2^31 triangles", {P0, manyTriangles.get(), N}, "MATLAB:mexcpp:size", size},
      {"71582789 vertices", {manyVertices.get(), F}, "MATLAB:mexcpp:size", size},
      {"no vertices", {noVertices.get(), F, noVertices.get()}, "MATLAB:mexcpp:index", indexedIndex},
  };
  for (const ErrorCase& c : indexedCases) cases.push_back(c);
  for (const ArrayPtr& bad : badF) cases.push_back({"bad vertex number, V and F", {P0, bad.get()}, "MATLAB:mexcpp:index", indexedIndex});

  const std::size_t arraysBefore = inprocess::liveArrayCount();
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const ErrorCase& c = cases[k];
    for (int nlhs : {0, c.inputs.size() == 2 ? 2 : 3}) {
      const inprocess::CallResult result = call(nlhs, c.inputs);
      EXPECT_TRUE(result.failed) << c.name << " (case " << k << ")";
      EXPECT_EQ(result.identifier, c.identifier) << c.name << " (case " << k << ")";
      EXPECT_EQ(result.message, c.message) << c.name << " (case " << k << ")";
    }
  }
  // More than three outputs are refused before anything else, and the third
  // without N.
  for (const ErrorCase& c : cases) {
    const inprocess::CallResult result = call(4, c.inputs);
    EXPECT_EQ(result.identifier, "MATLAB:mexcpp:nargout") << c.name;
    EXPECT_EQ(result.message, std::string("mass_properties_jacobian returns at most 3 outputs")) << c.name;
  }
  const inprocess::CallResult noDirections = call(3, {P0, F});
  EXPECT_EQ(noDirections.identifier, "MATLAB:mexcpp:nargin");
  EXPECT_EQ(noDirections.message,
            std::string("mass_properties_jacobian needs the directions N for its third output: "
                        "[m, J, D] = mass_properties_jacobian (V, F, N)"));
  EXPECT_EQ(inprocess::liveArrayCount(), arraysBefore) << "a failed call left host arrays behind";

  // The same inputs with the vertex numbers in range are accepted.
  const inprocess::CallResult accepted = call(3, good.list());
  EXPECT_FALSE(accepted.failed) << accepted.message;
}

}  // namespace
