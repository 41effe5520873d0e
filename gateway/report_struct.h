// The report document of one trajectory as a host struct, for the report
// entry points of the mission and of problem files: the document's fields,
// the legs counted from 1 as the host counts, s.path, the sampled path
// (3 x K, km), and s.path_pieces, its coasts and transfer arcs.
#pragma once

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "mex.h"
#include "varnoke/problems/problem_file.h"
#include "varnoke/report/document.h"
#include "varnoke/report/formats.h"
#include "varnoke/report/picture.h"
#include "varnoke/trajectory/description.h"
#include "varnoke/trajectory/path.h"

// Included by one entry point per module: internal linkage, so that nothing
// of it reaches the module's dynamic symbol table.
namespace {

using Json = nlohmann::ordered_json;

mxArray* scalar(double value) {
  mxArray* array = mxCreateDoubleMatrix(1, 1, mxREAL);
  *mxGetPr(array) = value;
  return array;
}

mxArray* toHost(const Json& value);

// A struct array of the objects' fields, which are the same for every
// object of the document's lists.
mxArray* structArray(const Json& objects) {
  const Json& first = objects.front();
  std::vector<std::string> names;
  for (const auto& item : first.items()) names.push_back(item.key());
  std::vector<const char*> pointers;
  for (const std::string& name : names) pointers.push_back(name.c_str());
  mxArray* array =
      mxCreateStructMatrix(1, objects.size(), static_cast<int>(names.size()), pointers.data());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    int field = 0;
    for (const auto& item : objects[i].items()) {
      mxSetFieldByNumber(array, i, field++, toHost(item.value()));
    }
  }
  return array;
}

// A document value as the host holds it: objects as structs, lists of
// objects as struct arrays, lists of numbers as rows of doubles, text as
// char rows, numbers and truth values as doubles, null as [].
mxArray* toHost(const Json& value) {
  if (value.is_object()) return structArray(Json::array({value}));
  if (value.is_string()) return mxCreateString(value.get<std::string>().c_str());
  if (value.is_boolean()) return scalar(value.get<bool>() ? 1.0 : 0.0);
  if (value.is_number()) return scalar(value.get<double>());
  if (value.is_array() && !value.empty() && value.front().is_object()) return structArray(value);
  if (value.is_array() && !value.empty()) {
    mxArray* row = mxCreateDoubleMatrix(1, value.size(), mxREAL);
    double* data = mxGetPr(row);
    for (std::size_t i = 0; i < value.size(); ++i) {
      data[i] =
          value[i].is_null() ? std::numeric_limits<double>::quiet_NaN() : value[i].get<double>();
    }
    return row;
  }
  return mxCreateDoubleMatrix(0, 0, mxREAL);
}

// The column range (from 1) of s.path that each coast and transfer arc
// takes, in flight order: per leg its coast, then its arc.
mxArray* pathPieces(std::size_t legs, std::size_t pointsPerPiece) {
  const char* names[] = {"kind", "leg", "columns"};
  mxArray* pieces = mxCreateStructMatrix(1, 2 * legs, 3, names);
  for (std::size_t k = 0; k < 2 * legs; ++k) {
    mxSetFieldByNumber(pieces, k, 0, mxCreateString(k % 2 == 0 ? "coast" : "arc"));
    mxSetFieldByNumber(pieces, k, 1, scalar(static_cast<double>(k / 2 + 1)));
    mxArray* columns = mxCreateDoubleMatrix(1, 2, mxREAL);
    mxGetPr(columns)[0] = static_cast<double>(k * pointsPerPiece + 1);
    mxGetPr(columns)[1] = static_cast<double>((k + 1) * pointsPerPiece);
    mxSetFieldByNumber(pieces, k, 2, columns);
  }
  return pieces;
}

// The struct of x's report, or nullptr with the reason in message where the
// objective is not finite (no trajectory to report, as the command line and
// Python refuse it too). Every object of its own has ended when it returns,
// so that the caller may raise the host's error.
mxArray* reportOf(const varnoke::ProblemDefinition& definition, varnoke::DecisionVectorView x,
                  char (&message)[200]) {
  varnoke::TrajectoryEvaluator evaluator(definition.problem);
  const varnoke::TrajectoryDescription description =
      varnoke::describeTrajectory(evaluator, x, definition.customBodyName);
  if (!std::isfinite(description.objective)) {
    std::snprintf(message, sizeof message, "%s: no report",
                  varnoke::objectiveWithoutTrajectory(description.objective).c_str());
    return nullptr;
  }
  Json document = varnoke::reportDocument(description, x, definition.name);
  // The host counts from 1, as the text tables do.
  for (Json& leg : document["legs"]) leg["index"] = leg["index"].get<int>() + 1;
  const std::vector<varnoke::PathPoint> path =
      varnoke::sampleTrajectoryPath(evaluator.workspace(), varnoke::pathStepsPerPiece);

  // The document's fields and two more.
  std::vector<std::string> names;
  for (const auto& item : document.items()) names.push_back(item.key());
  names.push_back("path");
  names.push_back("path_pieces");
  std::vector<const char*> pointers;
  for (const std::string& name : names) pointers.push_back(name.c_str());
  mxArray* result = mxCreateStructMatrix(1, 1, static_cast<int>(pointers.size()), pointers.data());
  int field = 0;
  for (const auto& item : document.items()) {
    mxSetFieldByNumber(result, 0, field++, toHost(item.value()));
  }
  mxArray* points = mxCreateDoubleMatrix(3, path.size(), mxREAL);
  double* data = mxGetPr(points);
  for (std::size_t k = 0; k < path.size(); ++k) {
    data[3 * k] = path[k].position.x;
    data[3 * k + 1] = path[k].position.y;
    data[3 * k + 2] = path[k].position.z;
  }
  mxSetFieldByNumber(result, 0, field++, points);
  mxSetFieldByNumber(result, 0, field,
                     pathPieces(description.legs.size(), varnoke::pathStepsPerPiece + 1));
  return result;
}

}  // namespace
