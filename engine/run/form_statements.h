#pragma once
// Statements specialised on the form of the node they evaluate (see
// node_forms.h), which they call directly.

#include "engine/run/node_forms.h"
#include "engine/run/statements.h"

namespace veltran {

// IF over a comparison of a known form.
template <class Condition> class TfsIfFormStmt final : public TfsIfStmt {
public:
    using TfsIfStmt::TfsIfStmt;
    void Execute() override {
        if (!begin()) return;
        run_branch(fs_bool_of<Condition>(*condition_));
    }
};

} // namespace veltran
