// The entry of the link checks (cmake/Quorvane.cmake, qv_link_checks): the
// executable exists only to be linked, never to run.
int main() {
  return 0;
}
