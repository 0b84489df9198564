// recordgen: writes the game's plain configuration records from the configuration's .proto,
// so that a column is written down once (in the .proto) and the game still reads plain
// structs with public fields and the tables' own names.
//   recordgen <descriptor set> <proto file name> <root message> <out.h>
// The descriptor set comes from protoc --include_imports --include_source_info; comments
// beside the messages and fields are carried over. Each record gets its fields in field
// order, MessageName (the protobuf message it mirrors) and Fields(record, visit), which calls
// visit(fieldNumber, member) for every field in order: the generic readers and writers use it
// with the descriptor, so they never name a column. The root message becomes
// "<root>Tables" (the game adds its look-ups in a struct of its own over it).
// The output is written only when it changed, so an unchanged .proto rebuilds nothing.
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace pb = google::protobuf;

namespace {

// The C++ type of a field's element, or "" when the records cannot hold it.
std::string ElementType(const pb::FieldDescriptor& f) {
    switch (f.type()) {
    case pb::FieldDescriptor::TYPE_INT32: return "int";
    case pb::FieldDescriptor::TYPE_FLOAT: return "float";
    case pb::FieldDescriptor::TYPE_STRING: return "std::string";
    case pb::FieldDescriptor::TYPE_MESSAGE: return f.is_repeated() ? f.message_type()->name() : "";
    default: return "";
    }
}

std::string Comment(const std::string& text, const std::string& indent) {
    std::string out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.front() == ' ') line.erase(0, 1);
        out += indent + "//" + (line.empty() ? "" : " " + line) + "\n";
    }
    return out;
}

std::string Trailing(const pb::FieldDescriptor& f) {
    pb::SourceLocation where;
    if (!f.GetSourceLocation(&where) || where.trailing_comments.empty()) return "";
    std::string text = where.trailing_comments;
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return "  // " + text;
}

bool WriteMessage(const pb::Descriptor& m, const std::string& structName, std::string& out) {
    pb::SourceLocation where;
    if (m.GetSourceLocation(&where) && !where.leading_comments.empty()) out += Comment(where.leading_comments, "");
    out += "struct " + structName + " {\n";
    out += "    static constexpr const char* MessageName = \"" + m.name() + "\";\n";
    std::vector<const pb::FieldDescriptor*> fields;
    for (int i = 0; i < m.field_count(); ++i) fields.push_back(m.field(i));
    std::sort(fields.begin(), fields.end(), [](auto* a, auto* b) { return a->number() < b->number(); });
    std::string visits;
    for (const pb::FieldDescriptor* field : fields) {
        const pb::FieldDescriptor& f = *field;
        std::string type = ElementType(f);
        if (type.empty()) {
            std::cerr << "recordgen: " << m.name() << "." << f.name() << ": type " << f.type_name()
                      << " has no plain form (records hold int32, float, string and repeated records)\n";
            return false;
        }
        if (f.GetSourceLocation(&where) && !where.leading_comments.empty()) out += Comment(where.leading_comments, "    ");
        if (f.is_repeated()) out += "    std::vector<" + type + "> " + f.name() + ";" + Trailing(f) + "\n";
        else if (type == "std::string") out += "    std::string " + f.name() + ";" + Trailing(f) + "\n";
        else out += "    " + type + " " + f.name() + " = 0;" + Trailing(f) + "\n";
        visits += "        visit(" + std::to_string(f.number()) + ", r." + f.name() + ");\n";
    }
    out += "\n    // visit(fieldNumber, member) for every field, in field order.\n";
    out += "    template <typename Record, typename Visit>\n";
    out += "    static void Fields(Record& r, Visit&& visit) {\n" + visits + "    }\n";
    out += "};\n\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: recordgen <descriptor set> <proto file name> <root message> <out.h>\n";
        return 2;
    }
    const std::string setPath = argv[1], protoName = argv[2], rootName = argv[3], outPath = argv[4];
    pb::FileDescriptorSet set;
    std::ifstream in(setPath, std::ios::binary);
    if (!in || !set.ParseFromIstream(&in)) {
        std::cerr << "recordgen: " << setPath << ": not a descriptor set\n";
        return 1;
    }
    pb::DescriptorPool pool;
    for (const pb::FileDescriptorProto& file : set.file())
        if (pool.BuildFile(file) == nullptr) {
            std::cerr << "recordgen: " << setPath << ": " << file.name() << " does not build\n";
            return 1;
        }
    const pb::FileDescriptor* file = pool.FindFileByName(protoName);
    if (file == nullptr) {
        std::cerr << "recordgen: " << setPath << ": no " << protoName << "\n";
        return 1;
    }
    std::string out = "// Generated by recordgen from " + protoName + "; edit the .proto, not this file.\n"
                      "#pragma once\n#include <string>\n#include <vector>\n\nnamespace game {\n\n";
    bool haveRoot = false;
    for (int i = 0; i < file->message_type_count(); ++i) {
        const pb::Descriptor& m = *file->message_type(i);
        bool root = m.name() == rootName;
        haveRoot = haveRoot || root;
        if (!WriteMessage(m, root ? m.name() + "Tables" : m.name(), out)) return 1;
    }
    if (!haveRoot) {
        std::cerr << "recordgen: " << protoName << ": no message " << rootName << "\n";
        return 1;
    }
    out += "}  // namespace game\n";

    std::ifstream old(outPath, std::ios::binary);
    std::stringstream current;
    current << old.rdbuf();
    if (old && current.str() == out) return 0;
    old.close();
    std::ofstream write(outPath, std::ios::binary | std::ios::trunc);
    if (!write || !write.write(out.data(), std::streamsize(out.size()))) {
        std::cerr << "recordgen: " << outPath << ": cannot be written\n";
        return 1;
    }
    return 0;
}
