#pragma once
// Records what the FSUIPC link tells the scripts, one text per call.

#include "engine/variant_ops.h"
#include "links/fsuipc/fsuipc_link.h"

#include <string>
#include <vector>

namespace veltran::test {

class TRecordingFsuipcEvents : public TFsuipcEvents {
public:
    std::vector<std::string> calls;
    std::vector<Variant> values; // of the change calls, in order

    void fsuipc_error(std::string_view m) override { calls.push_back("error " + std::string(m)); }
    void fsuipc_connected(std::string_view m) override {
        calls.push_back("connect " + std::string(m));
    }
    void fsuipc_disconnected(std::string_view m) override {
        calls.push_back("disconnect " + std::string(m));
    }
    void fsuipc_changed(std::int32_t offset, const Variant& value) override {
        calls.push_back("change " + std::to_string(offset) + " " + value.to_utf8());
        values.push_back(value);
    }
};

} // namespace veltran::test
