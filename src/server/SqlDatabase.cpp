#include "server/SqlDatabase.h"

namespace server {

void SqlSession::InTransaction(const std::function<void()>& work) {
    Run(BeginWriting());
    try {
        work();
    } catch (...) {
        try {
            Run("ROLLBACK");
        } catch (const SqlError&) {
            // The connection is gone; its transaction with it.
        }
        throw;
    }
    Run("COMMIT");
}

}  // namespace server
