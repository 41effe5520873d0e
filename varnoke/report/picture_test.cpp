#include "varnoke/report/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using varnoke::LegDescription;
using varnoke::PlotMarker;
using varnoke::TrajectoryDescription;

// A manoeuvre below 1 mm/s is drawn but not labelled: an optimum's zero
// comes out as some 1e-12 km/s; a few cm/s is a real trim.
TEST(PlotMarkers, LabelManoeuvresOfAMillimetrePerSecondAndMore) {
  struct Case {
    double deltaV;  // km/s
    bool labelled;
  };
  const Case cases[] = {{0.0, false}, {5.5e-13, false}, {9.99e-7, false},
                        {1e-6, true}, {3.73e-5, true},  {0.883, true}};
  TrajectoryDescription d;
  for (const Case& c : cases) {
    LegDescription leg;
    leg.index = static_cast<int>(d.legs.size());
    leg.deltaV = c.deltaV;
    d.legs.push_back(leg);
  }
  std::vector<PlotMarker> manoeuvres;
  for (const PlotMarker& m : varnoke::plotMarkers(d)) {
    if (m.manoeuvre) manoeuvres.push_back(m);
  }
  ASSERT_EQ(manoeuvres.size(), std::size(cases));
  for (std::size_t k = 0; k < manoeuvres.size(); ++k) {
    SCOPED_TRACE(manoeuvres[k].label);
    EXPECT_EQ(manoeuvres[k].labelled, cases[k].labelled);
    EXPECT_EQ(manoeuvres[k].label.rfind("\xce\x94v" + std::to_string(k + 1) + " ", 0), 0u);
  }
}

// Every body has an orbit colour of its own, the small body too: two
// colours closer than 0.25 (RGB distance) are hard to tell apart on a
// white page.
TEST(BodyColour, TellsTheBodiesApart) {
  const std::vector<varnoke::BodyCode> bodies = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    for (std::size_t j = i + 1; j < bodies.size(); ++j) {
      const varnoke::Colour a = varnoke::bodyColour(bodies[i]);
      const varnoke::Colour b = varnoke::bodyColour(bodies[j]);
      const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
      EXPECT_GT(dr * dr + dg * dg + db * db, 0.25 * 0.25) << bodies[i] << " and " << bodies[j];
    }
  }
}

}  // namespace
