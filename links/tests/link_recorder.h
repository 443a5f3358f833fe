/*
 * Records the callbacks of both link event interfaces as lines of text, so tests can compare them
 * with plain string vectors. Script events go to `events` and status calls to `statuses`, each in
 * arrival order. Nothing clears either vector, so a test that checks several steps clears `events`
 * itself between them.
 */
#pragma once
// Records what the links report: script events and status calls, as text.

#include "links/iocp_client.h"
#include "links/iocp_server.h"

#include <string>
#include <vector>

namespace veltran::testing {

class TLinkRecorder : public TIocpClientEvents, public TIocpServerEvents {
public:
    std::vector<std::string> events;
    std::vector<std::string> statuses;

    void iocp_connected(std::int32_t id) override { add("connect", id); }
    void iocp_connect_failed(std::int32_t id) override { add("fail", id); }
    void iocp_connection_closed(std::int32_t id) override { add("closed", id); }
    void iocp_changed(std::int32_t id, std::int32_t offset, std::int32_t value) override {
        add("change", id, offset, value);
    }
    void iocp_change_syncro(std::int32_t id, std::int32_t offset, std::int32_t value) override {
        add("syncro", id, offset, value);
    }
    // Server events carry no id, so they are written "server offset=value", unlike the client
    // events, which are written "what id offset=value".
    void iocp_server_changed(std::int32_t offset, std::int32_t value) override {
        events.push_back("server " + std::to_string(offset) + "=" + std::to_string(value));
    }
    // The handler captures `this`, so the recorder must outlive every link that holds the handler.
    // Each status call becomes "id:status".
    TOnStatus status_handler() {
        return [this](std::int32_t id, std::int32_t status) {
            statuses.push_back(std::to_string(id) + ":" + std::to_string(status));
        };
    }

private:
    void add(const char* what, std::int32_t id) {
        events.push_back(std::string(what) + " " + std::to_string(id));
    }
    void add(const char* what, std::int32_t id, std::int32_t offset, std::int32_t value) {
        events.push_back(std::string(what) + " " + std::to_string(id) + " " +
                         std::to_string(offset) + "=" + std::to_string(value));
    }
};

} // namespace veltran::testing
