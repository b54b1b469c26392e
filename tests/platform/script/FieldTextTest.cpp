/*
 * Checks the text form of field values in scripts. Text is parsed into a Value of the field's kind
 * or refused with a reason, values are written back as text, and two values are compared under an
 * operator. Numbers have to survive the trip through text exactly, and the last test relies on
 * that when it sends screen positions through fractions and back. Most tests run over a table or a
 * list, and their failure messages name the entry.
 */
#include "platform/script/FieldText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/scene/Engine.h"
#include "platform/script/InputText.h"

using namespace platform;

namespace {

// A field type with nothing but its kind set; the other members keep their defaults.
FieldType kind(FieldKind k) {
  FieldType t;
  t.kind = k;
  return t;
}

// A resolver with nothing in it, for kinds that look nothing up. "null" is parsed with it too,
// which shows that an empty reference needs no lookup.
const FieldText::Resolver kNoObjects{};

}  // namespace

TEST(FieldText, ParsesTextIntoTheFieldsKind) {
  // Each result is read within the expression that made it, while the temporary Value that parse
  // returned is still alive.
  EXPECT_EQ(*FieldText::parse("true", kind(FieldKind::Bool), kNoObjects).as<bool>(), true);
  EXPECT_EQ(*FieldText::parse("false", kind(FieldKind::Bool), kNoObjects).as<bool>(), false);
  EXPECT_EQ(*FieldText::parse("-12", kind(FieldKind::Int), kNoObjects).as<int>(), -12);
  EXPECT_EQ(*FieldText::parse("+7", kind(FieldKind::Int), kNoObjects).as<int>(), 7);
  // The largest int, 2^31 - 1; the table of refusals has the number one above it.
  EXPECT_EQ(*FieldText::parse("2147483647", kind(FieldKind::Int), kNoObjects).as<int>(), 2147483647);
  EXPECT_FLOAT_EQ(*FieldText::parse("2", kind(FieldKind::Float), kNoObjects).as<float>(), 2.0f);
  EXPECT_FLOAT_EQ(*FieldText::parse("-1.5e-2", kind(FieldKind::Float), kNoObjects).as<float>(), -0.015f);
  EXPECT_EQ(*FieldText::parse("a b", kind(FieldKind::String), kNoObjects).as<std::string>(), "a b");
  EXPECT_EQ(*FieldText::parse("", kind(FieldKind::String), kNoObjects).as<std::string>(), "");
  EXPECT_EQ(*FieldText::parse("1,-2", kind(FieldKind::Vec2), kNoObjects).as<Vec2>(), Vec2(1, -2));
  // Blanks around the commas are allowed.
  EXPECT_EQ(*FieldText::parse("1, 2 ,3", kind(FieldKind::Vec3), kNoObjects).as<Vec3>(), Vec3(1, 2, 3));
  EXPECT_EQ(*FieldText::parse("0,0,0,1", kind(FieldKind::Vec4), kNoObjects).as<Vec4>(), Vec4(0, 0, 0, 1));
  EXPECT_FALSE(*FieldText::parse("null", kind(FieldKind::Object), kNoObjects).as<ObjectRef>());
}

TEST(FieldText, RefusesTextThatDoesNotFit) {
  struct Case {
    FieldKind kind;
    const char* text;
    const char* why;
  };
  // A number must use up the whole text, so "1.5m" fails, and it must fit its type: 1e39 is above
  // a float's limit of about 3.4e38. A vector needs exactly its own count of numbers: "1,,3" has
  // three parts, but the middle one is empty.
  const Case cases[] = {
      {FieldKind::Bool, "yes", "expected true or false"},
      {FieldKind::Bool, "1", "expected true or false"},
      {FieldKind::Bool, "True", "expected true or false"},
      {FieldKind::Int, "2.5", "expected a whole number"},
      {FieldKind::Int, "2147483648", "expected a whole number"},
      {FieldKind::Int, "0x10", "expected a whole number"},
      {FieldKind::Int, "", "expected a whole number"},
      {FieldKind::Float, "1e39", "expected a number"},
      {FieldKind::Float, "nan", "expected a number"},
      {FieldKind::Float, "1.5m", "expected a number"},
      {FieldKind::Vec2, "1", "expected 2 numbers separated by commas, like 1,2"},
      {FieldKind::Vec3, "1,2", "expected 3 numbers separated by commas, like 1,2,3"},
      {FieldKind::Vec3, "1,2,3,4", "expected 3 numbers"},
      {FieldKind::Vec3, "1,,3", "expected 3 numbers"},
      {FieldKind::Vec4, "1,2,3,x", "expected 4 numbers"},
      {FieldKind::List, "1,2", "a list field has no script form"},
      {FieldKind::Event, "x", "an event field has no script form"},
  };
  for (const Case& c : cases) {
    // This call takes no resolver, so it judges the text alone. The parse below must refuse the
    // same text by throwing.
    auto why = FieldText::check(c.text, kind(c.kind));
    // ASSERT rather than EXPECT, because the next line dereferences the reason.
    ASSERT_TRUE(why.has_value()) << c.text;
    EXPECT_NE(why->find(c.why), std::string::npos) << c.text << ": " << *why;
    EXPECT_THROW(FieldText::parse(c.text, kind(c.kind), kNoObjects), FieldError) << c.text;
  }
}

TEST(FieldText, ResolvesPathsAtTheMomentOfUse) {
  Engine engine;
  ObjectRef door = engine.createObject("Door", engine.createObject("Room"));
  // The lookup runs inside parse, not when the resolver is made, so a path finds whatever exists
  // at that moment. The lambda holds the engine by reference.
  FieldText::Resolver resolve{[&](const std::string& p) { return engine.find(p); }, {}};
  EXPECT_EQ(*FieldText::parse("Room/Door", kind(FieldKind::Object), resolve).as<ObjectRef>(), door);
  // Room exists but has no child called Window. The text is well formed, so the error is about the
  // target and not about the form.
  EXPECT_THROW(FieldText::parse("Room/Window", kind(FieldKind::Object), resolve), MissingTarget);
  EXPECT_EQ(FieldText::format(Value(door)), "Room/Door");
  EXPECT_EQ(FieldText::format(Value(ObjectRef())), "null");
}

TEST(FieldText, ComparesWithinTheTolerance) {
  struct Case {
    Value actual;
    CompareOp op;
    Value expected;
    bool holds;
  };
  using O = CompareOp;
  // The float cases sit just inside and just outside the tolerance. 0.5 Lt 0.50009 fails because a
  // gap of 0.00009 counts as equal, 0.5 Lt 0.50011 holds with a gap of 0.00011, and 0.5 Le 0.49991
  // holds although 0.5 is the greater one. None lies right on 1e-4, where float rounding would
  // decide the result.
  const Case cases[] = {
      // Floats: within 1e-4 is equal, and equal is neither less nor greater.
      {0.5f, O::Eq, 0.50009f, true},
      {0.5f, O::Eq, 0.50011f, false},
      {0.5f, O::Ne, 0.50011f, true},
      {0.5f, O::Ne, 0.50009f, false},
      {0.5f, O::Lt, 0.50009f, false},
      {0.5f, O::Lt, 0.50011f, true},
      {0.5f, O::Le, 0.49991f, true},
      {0.5f, O::Le, 0.4998f, false},
      {0.5f, O::Gt, 0.49991f, false},
      {0.5f, O::Gt, 0.4998f, true},
      {0.5f, O::Ge, 0.50009f, true},
      {0.5f, O::Ge, 0.5002f, false},
      // Whole numbers, and whole numbers against floats.
      {3, O::Eq, 3, true},
      {3, O::Lt, 4, true},
      {3, O::Ge, 4, false},
      {-3, O::Gt, -4, true},
      {7, O::Ge, 6.5f, true},
      {7, O::Eq, 7.00001f, true},
      // Vectors: every component within the tolerance.
      {Vec3(1, 2, 3), O::Eq, Vec3(1.00005f, 2, 2.99995f), true},
      {Vec3(1, 2, 3), O::Eq, Vec3(1, 2, 3.001f), false},
      {Vec3(1, 2, 3), O::Ne, Vec3(1, 2, 3.001f), true},
      {Vec2(0, 0), O::Eq, Vec2(0, 0.0002f), false},
      {Vec4(1, 1, 1, 1), O::Eq, Vec4(1, 1, 1, 1), true},
      // Exact kinds.
      {true, O::Eq, true, true},
      {true, O::Ne, false, true},
      {std::string("a"), O::Eq, std::string("a"), true},
      {std::string("a"), O::Eq, std::string("A"), false},
      {std::string("a"), O::Ne, std::string("b"), true},
      // Order has no meaning outside numbers.
      {std::string("a"), O::Lt, std::string("b"), false},
      {Vec2(0, 0), O::Lt, Vec2(1, 1), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FieldText::compare(c.actual, c.op, c.expected), c.holds)
        << FieldText::format(c.actual) << " " << compareOpText(c.op) << " " << FieldText::format(c.expected);
}

TEST(FieldText, OrderOnlyForNumbers) {
  for (CompareOp op : {CompareOp::Eq, CompareOp::Ne, CompareOp::Lt, CompareOp::Le, CompareOp::Gt, CompareOp::Ge}) {
    // True for Lt, Le, Gt and Ge. Int and Float must support all six operators, the kinds in the
    // inner list only Eq and Ne, and List and Event none.
    bool order = op != CompareOp::Eq && op != CompareOp::Ne;
    EXPECT_TRUE(FieldText::supports(FieldKind::Int, op));
    EXPECT_TRUE(FieldText::supports(FieldKind::Float, op));
    for (FieldKind k : {FieldKind::Bool, FieldKind::String, FieldKind::Vec2, FieldKind::Vec3, FieldKind::Vec4,
                        FieldKind::Object, FieldKind::Component, FieldKind::Asset})
      EXPECT_EQ(FieldText::supports(k, op), !order) << int(k);
    EXPECT_FALSE(FieldText::supports(FieldKind::List, op));
    EXPECT_FALSE(FieldText::supports(FieldKind::Event, op));
  }
}

TEST(FieldText, NumbersReadBackExactly) {
  // The fixed seed gives the same values on every run of a build, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> any(-1e6, 1e6);
  // Covers the far ends of the range as well as values such as 0.1 and 1/3, which have no exact
  // binary form and need enough digits in the text to come back unchanged.
  std::vector<double> doubles = {0.0, -0.0, 1.0 / 60, 1.0 / 3, 0.1, 1e-300, 123456.789, std::numeric_limits<double>::max()};
  for (int i = 0; i < 200; ++i) doubles.push_back(any(random));
  for (double d : doubles) EXPECT_EQ(*FieldText::toNumber(FieldText::number(d)), d) << FieldText::number(d);
  for (double d : doubles) {
    // Converting a double beyond the float range is undefined, so the largest double is left out
    // here. 1e-300 stays in and simply becomes 0.
    if (std::abs(d) > std::numeric_limits<float>::max()) continue;
    float f = float(d);
    // The text of a float only has to lead back to that float. Read as a double it may differ
    // slightly from f, so it is narrowed before the comparison.
    EXPECT_EQ(float(*FieldText::toNumber(FieldText::number(f))), f) << FieldText::number(f);
  }
  EXPECT_EQ(FieldText::number(0.5), "0.5");
  // A whole value is written without a point or zeros.
  EXPECT_EQ(FieldText::number(2.0f), "2");
}

TEST(FieldText, ScreenFractionsAreFromTheTopLeftAndReadBackAsTheSamePixel) {
  EXPECT_EQ(fractionToPixels({0, 0}, {1280, 720}), glm::vec2(0, 720));
  EXPECT_EQ(fractionToPixels({1, 1}, {1280, 720}), glm::vec2(1280, 0));
  // Pixels count y from the bottom and fractions from the top: x is 0.25 * 1280 = 320, y is (1 -
  // 0.25) * 720 = 540. The line below goes the other way: 576 / 1280 = 0.45 and 1 - 144 / 720 =
  // 0.8.
  EXPECT_EQ(fractionToPixels({0.25, 0.25}, {1280, 720}), glm::vec2(320, 540));
  EXPECT_EQ(pixelsToFraction({576, 144}, {1280, 720}), glm::dvec2(0.45, 0.8));
  std::mt19937 random(3);
  for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(333, 777), glm::ivec2(1, 1)}) {
    // Reaches one screen width beyond either side, and the next line does the same for the height,
    // so points outside the screen must come back as well.
    std::uniform_real_distribution<float> x(-float(screen.x), 2.0f * float(screen.x));
    std::uniform_real_distribution<float> y(-float(screen.y), 2.0f * float(screen.y));
    for (int i = 0; i < 500; ++i) {
      glm::vec2 px(x(random), y(random));
      // Odd rounds use whole pixels, even ones keep their fractional part.
      if (i % 2) px = glm::round(px);
      // Through text too, as a recording does.
      glm::dvec2 f = pixelsToFraction(px, screen);
      glm::dvec2 read(*FieldText::toNumber(FieldText::number(f.x)), *FieldText::toNumber(FieldText::number(f.y)));
      // An exact comparison. The fractions are doubles, which leaves spare digits for the division
      // and multiplication before the result is a float again.
      EXPECT_EQ(fractionToPixels(read, screen), px) << px.x << "," << px.y << " on " << screen.x << "x" << screen.y;
    }
  }
}
