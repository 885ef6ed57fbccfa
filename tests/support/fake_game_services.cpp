/*
 * Records each sign-in and report at the call, then hands its result to the callback through
 * Later.
 */
#include "support/fake_game_services.h"

namespace platform {

void FakeGameServices::Authenticate(bool silent, SuccessCallback done) {
  authCalls.push_back(silent);
  Later([this, done = std::move(done)] {
    if (signInSucceeds) authenticated = true;
    if (done) done(signInSucceeds);
  });
}

void FakeGameServices::ReportProgress(const std::string& id, double percent, SuccessCallback done) {
  progress.push_back({id, percent});
  // The outcome is fixed when the report is made, whereas Authenticate reads signInSucceeds only
  // when its answer is delivered.
  Later([ok = reportsSucceed, done = std::move(done)] {
    if (done) done(ok);
  });
}

void FakeGameServices::ReportScore(int64_t score, const std::string& lb, SuccessCallback done) {
  scores.push_back({score, lb});
  Later([ok = reportsSucceed, done = std::move(done)] {
    if (done) done(ok);
  });
}

}  // namespace platform
