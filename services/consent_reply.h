#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace zanvio {

// The reply handed to an in-app access question. The first answer goes to answered and later ones
// are ignored; a question dropped without any answer (its dialog destroyed) calls dropped instead.
std::function<void(bool granted)> consentReply(std::function<void(bool granted)> answered,
                                               std::function<void()> dropped);

// Requests waiting for the answer to an open question, by question. Shared with the question's
// reply, which may outlive whoever asked.
template <class Question, class Answer>
class WaitingAnswers {
public:
    using Completion = std::function<void(Answer)>;

    // Adds a request; true when it is the first, so the question still has to be asked.
    bool add(const Question& question, Completion completion) {
        std::lock_guard lock(mutex_);
        auto& completions = waiting_[question];
        completions.push_back(std::move(completion));
        return completions.size() == 1;
    }

    // The requests waiting for the question's answer, which are waiting no more.
    std::vector<Completion> take(const Question& question) {
        std::lock_guard lock(mutex_);
        std::vector<Completion> answered;
        answered.swap(waiting_[question]);
        return answered;
    }

private:
    std::mutex mutex_;
    std::map<Question, std::vector<Completion>> waiting_;
};

}  // namespace zanvio
