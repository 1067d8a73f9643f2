// The check's control: an expression GCC contracts into a fused multiply-add whenever contraction is on.
double FusedControl(double a, double b, double c);
double FusedControl(double a, double b, double c) { return a * b + c; }
