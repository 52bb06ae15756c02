#pragma once
// A list of listeners that both ends keep straight by themselves: a listener that goes
// (or joins another list) drops out, and a list that goes leaves its listeners unjoined.
// Nothing has to be detached by hand, whichever of the two is destroyed first.
#include <algorithm>
#include <vector>

namespace plat::data {

template <class Source, class Listener>
class Hooks {
public:
    // Held by a listener: the one list it is on, and the source of that list.
    class Hook {
    public:
        explicit Hook(Listener* owner) : owner_(owner) {}
        ~Hook() { leave(); }
        Hook(const Hook&) = delete;
        Hook& operator=(const Hook&) = delete;

        Source* source() const { return list_ ? list_->source_ : nullptr; }
        // Leaves the current list and joins another (or none); false when already there.
        bool join(Hooks* list)
        {
            if (list == list_)
                return false;
            leave();
            list_ = list;
            if (list_)
                list_->hooks_.push_back(this);
            return true;
        }
        void leave()
        {
            if (!list_)
                return;
            auto& v = list_->hooks_;
            v.erase(std::remove(v.begin(), v.end(), this), v.end());
            list_ = nullptr;
        }

    private:
        friend class Hooks;
        Listener* owner_;
        Hooks* list_ = nullptr;
    };

    explicit Hooks(Source* source) : source_(source) {}
    ~Hooks()
    {
        for (Hook* h : hooks_)
            h->list_ = nullptr;
    }
    Hooks(const Hooks&) = delete;
    Hooks& operator=(const Hooks&) = delete;

    // Calls f on each listener; a copy of the list, so that a listener may leave from inside.
    template <class F>
    void forEach(F&& f) const
    {
        for (Hook* h : std::vector<Hook*>(hooks_))
            f(*h->owner_);
    }
    // Calls one member of each listener, with the same arguments.
    template <class... Params, class... Args>
    void call(void (Listener::*member)(Params...), Args&&... args) const
    {
        forEach([&](Listener& l) { (l.*member)(args...); });
    }

private:
    Source* source_;
    std::vector<Hook*> hooks_;
};

} // namespace plat::data
