/*
 * Adds listeners to an event trigger and calls the entries that match an event's kind.
 */
#include "engine/ui/event_trigger.h"

namespace corvane {

void EventTrigger::AddListener(EventTriggerType kind, TriggerEvent::Listener listener) {
    Ref<EventTriggerEntry> entry = New<EventTriggerEntry>();
    entry->eventID = kind;
    entry->callback->AddListener(std::move(listener));
    triggers.push_back(entry);
}

void EventTrigger::Raise(EventTriggerType kind, BaseEventData& data) {
    // Copied, because a listener may add or remove triggers while the loop runs.
    const std::vector<Ref<EventTriggerEntry>> entries = triggers;
    for (const auto& entry : entries) {
        if (entry && entry->eventID == kind && entry->callback) entry->callback->Invoke(&data);
    }
}

}  // namespace corvane
