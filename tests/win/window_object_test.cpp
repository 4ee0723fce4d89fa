// The one rule by which forms and controls own their windows: whichever goes first, the object
// or the window, the other is left with nothing stale.

#include "vcl/WindowObject.h"

#include <gtest/gtest.h>

#include <memory>

#include "vcl/Control.h"
#include "vcl/Form.h"

namespace {

class OwnerForm : public vcl::TForm {
 public:
  OwnerForm()
      : vcl::TForm(
            {.className = "TOwnerTestForm", .caption = "Owner", .clientWidth = 200, .clientHeight = 100}) {}
};

}  // namespace

TEST(WindowObject, TheObjectGoingFirstDestroysItsWindow) {
  OwnerForm form;
  auto label = std::make_unique<vcl::TLabel>(vcl::Placement{form.Handle(), 1, 1, 50, 20}, "Label");
  const HWND labelWindow = label->Handle();
  ASSERT_EQ(vcl::ObjectFromHandle<vcl::TLabel>(labelWindow), label.get());
  label.reset();
  EXPECT_FALSE(IsWindow(labelWindow));
}

// Destroyed from outside, as the system or a parent going does: form and control alike forget
// their handles, and their destructors later touch no window, whichever was first.
TEST(WindowObject, TheWindowGoingFirstLeavesItsObjectWithoutAHandle) {
  auto form = std::make_unique<OwnerForm>();
  vcl::TLabel label({form->Handle(), 1, 1, 50, 20}, "Label");
  vcl::TEdit edit({form->Handle(), 1, 30, 50, 20});  // a control with a subclass of its own
  const HWND formWindow = form->Handle();
  const HWND labelWindow = label.Handle();
  DestroyWindow(formWindow);
  EXPECT_EQ(form->Handle(), nullptr);
  EXPECT_EQ(label.Handle(), nullptr);
  EXPECT_EQ(edit.Handle(), nullptr);
  EXPECT_EQ(vcl::AttachedObject(labelWindow), nullptr);
  // A window made now may have any handle, an old one too: the objects going must leave it be.
  OwnerForm other;
  vcl::TLabel otherLabel({other.Handle(), 1, 1, 50, 20}, "Other");
  form.reset();
  EXPECT_TRUE(IsWindow(other.Handle()));
  EXPECT_TRUE(IsWindow(otherLabel.Handle()));
}
