// The balloon settings' component and the unit's start-up: the writers of MaxWidth and
// Active, the reset that a new component makes, a form that streams the five values, and
// what the unit installs at the start and removes at the end.
#include "tests/Balloon/BalloonSession.h"

#include "Balloon/BalloonHint.h"
#include "Balloon/BalloonHook.h"
#include "Balloon/BalloonUnit.h"
#include "platform/gdi/Gdi.h"

#include <memory>
#include <string>

namespace velmora::test {
namespace {

// Adds a maker of components to the session, which has the unit started and its settings at the
// start values.
class BalloonHintTest : public BalloonSession {
protected:
    // Made without an owner, so the returned pointer alone destroys the component.
    std::unique_ptr<TBalloonHint> NewComponent() { return std::make_unique<TBalloonHint>(nullptr); }
};

TEST_F(BalloonHintTest, TheUnitStartsWithTheBalloonInstalledAndTheStartValues)
{
    // A component class is known by the address of its one class object, so these checks compare
    // addresses, not names.
    EXPECT_EQ(Application->HintWindowClass(), &TBalloonHintWindow::StaticClass());
    ASSERT_NE(Application->HintWindow(), nullptr);
    // The first check reads the class the application is set to use. This one asks the window that
    // exists, which could still be of another class.
    EXPECT_EQ(&Application->HintWindow()->Class(), &TBalloonHintWindow::StaticClass());
    EXPECT_EQ(Application->HintWindow()->Owner(), Application);
    EXPECT_EQ(Application->HintWindow()->Color(), Application->HintColor());
    EXPECT_EQ(BalloonSettings.Position, bpAboveRight);
    EXPECT_EQ(BalloonSettings.ShadowDepth, 8);
    EXPECT_EQ(BalloonSettings.Shape, bsRoundRect);
    EXPECT_EQ(BalloonSettings.MaxWidth, -4);
    EXPECT_EQ(BalloonSettings.EffectiveMaxWidth, 0) << "derived only when a component writes MaxWidth";
    EXPECT_NE(ShadowPattern, win::HBITMAP{});
    // A form's stream finds a component's class by its name, so the unit has to register it.
    EXPECT_EQ(FindComponentClass("TBalloonHint"), &TBalloonHint::StaticClass());
}

TEST_F(BalloonHintTest, TheExitFreesThePattern)
{
    // The handle is copied first, because the exit clears the variable and the check on the bitmap
    // itself needs the old value.
    const win::HBITMAP pattern = ShadowPattern;
    RunExitProcs();
    EXPECT_EQ(ShadowPattern, win::HBITMAP{});
    EXPECT_EQ(win::GetObject(pattern, 0, nullptr), 0) << "the pattern's bitmap is deleted";
    // The toolkit's own exit ran too and took the application with it.
    EXPECT_EQ(Application, nullptr);
}

// The screen's width and the value written, then the value kept and the limit derived from it.
struct MaxWidthCase {
    int screenWidth;
    std::int16_t written;
    std::int16_t stored;
    std::int16_t effective;
};

class MaxWidthTest : public BalloonSession, public ::testing::WithParamInterface<MaxWidthCase> {};

// The stored value is capped at the screen's width. A positive one is its own limit, a negative
// one divides the screen's width by its amount, and 0 derives 0.
TEST_P(MaxWidthTest, IsCappedAtTheScreenWidthAndDerivesTheLimit)
{
    const MaxWidthCase& width = GetParam();
    // The restart comes before the component is made, since the cap and the derived limit depend
    // on the screen present when the value is written.
    if (width.screenWidth != WindowSystem::DefaultScreenWidth)
        RestartOnScreen(width.screenWidth, 600);
    TBalloonHint component(nullptr);
    component.SetMaxWidth(width.written);
    EXPECT_EQ(component.MaxWidth(), width.stored);
    EXPECT_EQ(BalloonSettings.MaxWidth, width.stored);
    EXPECT_EQ(BalloonSettings.EffectiveMaxWidth, width.effective);
}

// 639, 640 and 900 lie on both sides of the cap on a 640-pixel screen. The division drops the
// remainder: 640 / 3 gives 213. The same -4 gives 160 on 640 pixels and 200 on 800.
INSTANTIATE_TEST_SUITE_P(Screens, MaxWidthTest,
                         ::testing::Values(MaxWidthCase{640, 900, 640, 640}, MaxWidthCase{640, 640, 640, 640},
                                           MaxWidthCase{640, 639, 639, 639}, MaxWidthCase{640, -4, -4, 160},
                                           MaxWidthCase{800, -4, -4, 200}, MaxWidthCase{800, 900, 800, 800},
                                           MaxWidthCase{640, -3, -3, 213}, MaxWidthCase{640, -1, -1, 640},
                                           MaxWidthCase{640, 0, 0, 0}),
                         [](const ::testing::TestParamInfo<MaxWidthCase>& testCase) {
                             const MaxWidthCase& width = testCase.param;
                             // A minus sign is not allowed in a test's name, so it is spelled out:
                             // -4 on a 640-pixel screen becomes WriteMinus4On640.
                             const std::string written = width.written < 0 ? "Minus" + std::to_string(-width.written)
                                                                           : std::to_string(width.written);
                             return "Write" + written + "On" + std::to_string(width.screenWidth);
                         });

TEST_F(BalloonHintTest, ActiveFalseInstallsTheStandardWindowAtOnceAndTrueBringsABalloonBack)
{
    auto component = NewComponent();
    EXPECT_TRUE(component->Active());
    // Kept only to compare addresses. The window is replaced when Active changes, so the pointer
    // must not be followed after that.
    THintWindow* balloon = Application->HintWindow();

    component->SetActive(true);
    EXPECT_EQ(Application->HintWindow(), balloon) << "writing the current value recreates nothing";

    component->SetActive(false);
    EXPECT_FALSE(component->Active());
    EXPECT_EQ(Application->HintWindowClass(), &THintWindow::StaticClass());
    ASSERT_NE(Application->HintWindow(), nullptr);
    EXPECT_EQ(&Application->HintWindow()->Class(), &THintWindow::StaticClass());
    // Replacing the window leaves hints switched on.
    EXPECT_TRUE(Application->ShowHint());
    THintWindow* standard = Application->HintWindow();
    // Writing false a second time must keep the standard window, as writing true kept the balloon
    // above.
    component->SetActive(false);
    EXPECT_EQ(Application->HintWindow(), standard);

    component->SetActive(true);
    EXPECT_TRUE(component->Active());
    ASSERT_NE(Application->HintWindow(), nullptr);
    EXPECT_EQ(&Application->HintWindow()->Class(), &TBalloonHintWindow::StaticClass());
    EXPECT_EQ(Application->HintWindow()->Owner(), Application);
}

// While hints are off there is no hint window, so a change of Active can only be recorded as the
// class to use. The window of that class appears when hints are switched on.
TEST_F(BalloonHintTest, WithHintsOffTheClassWaitsForThemToBeSwitchedOn)
{
    auto component = NewComponent();
    Application->SetShowHint(false);
    component->SetActive(false);
    // Changing Active must not switch hints on as a side effect.
    EXPECT_FALSE(Application->ShowHint());
    EXPECT_EQ(Application->HintWindow(), nullptr);
    // Active can be read without a window, so it goes by the class that is set.
    EXPECT_FALSE(component->Active());
    Application->SetShowHint(true);
    ASSERT_NE(Application->HintWindow(), nullptr);
    EXPECT_EQ(&Application->HintWindow()->Class(), &THintWindow::StaticClass());
}

// A class derived from the balloon window is not the balloon window.
class TLargerBalloon : public TBalloonHintWindow {
public:
    using TBalloonHintWindow::TBalloonHintWindow;
    // Reports the derived class for the object itself, which is what the toolkit and the tests
    // compare.
    const ComponentClass& Class() const override { return StaticClass(); }
    // The local static gives the class a single object at one fixed address, made at the first
    // call. Its function is what creates a window of this class for a given owner.
    static const ComponentClass& StaticClass()
    {
        static const ComponentClass larger{"TLargerBalloon",
                                           [](TComponent* owner) { return new TLargerBalloon(owner); }};
        return larger;
    }
};

TEST_F(BalloonHintTest, ADerivedBalloonClassReadsInactiveAndWritingTrueReplacesIt)
{
    auto component = NewComponent();
    // The class is changed while no window exists, so that switching hints on creates one of the
    // derived class.
    Application->SetShowHint(false);
    Application->SetHintWindowClass(&TLargerBalloon::StaticClass());
    Application->SetShowHint(true);
    // Active asks for exactly the balloon's class. A derived one counts as inactive, and so
    // writing true is a change and replaces the window.
    EXPECT_FALSE(component->Active());
    component->SetActive(true);
    EXPECT_TRUE(component->Active());
    EXPECT_EQ(&Application->HintWindow()->Class(), &TBalloonHintWindow::StaticClass());
}

// Four settings are moved off their start values before a second component is made, so a reset of
// one of them would show.
TEST_F(BalloonHintTest, ANewComponentResetsTheShapeOnly)
{
    auto first = NewComponent();
    first->SetPosition(bpBelowLeft);
    first->SetShadowDepth(3);
    first->SetShape(bsRectangle);
    first->SetMaxWidth(300);
    // Constructing a component writes to the shared settings: the shape goes back to the round
    // rectangle, even though another component had set it.
    auto second = NewComponent();
    EXPECT_EQ(BalloonSettings.Shape, bsRoundRect);
    EXPECT_EQ(BalloonSettings.Position, bpBelowLeft);
    EXPECT_EQ(BalloonSettings.ShadowDepth, 3);
    EXPECT_EQ(BalloonSettings.MaxWidth, 300);
    EXPECT_EQ(BalloonSettings.EffectiveMaxWidth, 300);
    // Both read the one set of values, and the last written is in force.
    second->SetShadowDepth(5);
    EXPECT_EQ(first->ShadowDepth(), 5);
    // Only the component goes. The values belong to the unit, not to it.
    second.reset();
    EXPECT_EQ(BalloonSettings.ShadowDepth, 5) << "destroying a component keeps the settings";
}

// The values lie outside the named positions and shapes and come back as written, so code that
// uses the settings has to cope with them, as the layout does with a position past the four.
TEST_F(BalloonHintTest, PlainSettingsAreStoredWithoutARangeCheck)
{
    auto component = NewComponent();
    component->SetPosition(static_cast<TBalloonPosition>(7));
    component->SetShadowDepth(40);
    component->SetShape(static_cast<TBalloonShape>(2));
    EXPECT_EQ(component->Position(), 7);
    EXPECT_EQ(component->ShadowDepth(), 40);
    EXPECT_EQ(component->Shape(), 2);
}

// The whole list is compared, so a property added, renamed or moved fails here.
TEST_F(BalloonHintTest, PublishesItsFivePropertiesInOrderAfterTheComponentsOwn)
{
    auto component = NewComponent();
    std::vector<std::string_view> names;
    for (const PublishedProperty& property : component->PublishedProperties())
        names.push_back(property.name);
    EXPECT_EQ(names, (std::vector<std::string_view>{"Name", "Active", "MaxWidth", "Position", "ShadowDepth", "Shape"}));
}

// The dialog's component as its layout gives it, written through the writers.
TEST_F(BalloonHintTest, AFormLoadsTheFiveValuesAndDerivesTheLimit)
{
    // Set to the other shape beforehand, so that the round rectangle found at the end must come
    // from making and loading the form's component.
    BalloonSettings.Shape = bsRectangle;
    // The form writes Active as true, which it already is, so this same window has to be there
    // afterwards.
    THintWindow* balloon = Application->HintWindow();
    TestForm& form = MakeForm({"TTestForm",
                               "Dialog",
                               {{"ClientWidth", 200}, {"ClientHeight", 100}},
                               {{"TBalloonHint",
                                 "BalloonHint1",
                                 {{"Active", true},
                                  {"MaxWidth", -4},
                                  {"Position", bpBelowRight},
                                  {"ShadowDepth", 6},
                                  {"Shape", bsRoundRect}}}}});
    EXPECT_EQ(form.Component<TBalloonHint>("BalloonHint1").Owner(), &form);
    EXPECT_EQ(Application->HintWindow(), balloon);
    EXPECT_EQ(BalloonSettings.MaxWidth, -4);
    // Shows that loading goes through the writer: the form holds only -4, and 640 / 4 = 160 is
    // derived when it is written.
    EXPECT_EQ(BalloonSettings.EffectiveMaxWidth, 160);
    EXPECT_EQ(BalloonSettings.Position, bpBelowRight);
    EXPECT_EQ(BalloonSettings.ShadowDepth, 6);
    EXPECT_EQ(BalloonSettings.Shape, bsRoundRect);
}

} // namespace
} // namespace velmora::test
