// The notice that says the program's new results: an object of the notification role, shown
// afresh with each text, which screen readers speak when it shows (object:announcement,
// the newer way, is not heard by every reader).
#include "platform/access/access_internal.h"

typedef AtkObject QvNotice;
typedef AtkObjectClass QvNoticeClass;
G_DEFINE_TYPE(QvNotice, qv_notice, ATK_TYPE_OBJECT)

static AtkStateSet* NoticeStates(AtkObject* object) {
    AtkStateSet* states = ATK_OBJECT_CLASS(qv_notice_parent_class)->ref_state_set(object);
    atk_state_set_add_state(states, ATK_STATE_VISIBLE);
    atk_state_set_add_state(states, ATK_STATE_SHOWING);
    return states;
}

static void qv_notice_class_init(QvNoticeClass* klass) {
    klass->ref_state_set = NoticeStates;
}

static void qv_notice_init(QvNotice* self) {
    self->role = ATK_ROLE_NOTIFICATION;
}

namespace {

AtkObject* g_notice = nullptr;

} // namespace

void ShowNotice(const std::string& text) {
    if (g_notice == nullptr) {
        g_notice = ATK_OBJECT(g_object_new(qv_notice_get_type(), nullptr));
        // The application's own, as a desktop notification is: a reader says the text, not
        // the window it came from again.
        atk_object_set_parent(g_notice, RootObject());
    }
    atk_object_set_name(g_notice, text.c_str());
    atk_object_notify_state_change(g_notice, ATK_STATE_SHOWING, TRUE);
}

void ForgetNotice() {
    if (g_notice != nullptr)
        g_object_unref(g_notice);
    g_notice = nullptr;
}
